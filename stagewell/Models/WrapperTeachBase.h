#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/UnitWrapperBase.h"
#include "stagewell/Models/iWrapperTeach.h"
#include "stagewell/StagewellExport.h"

// A unit step with a teach state, 0 from construction: the derived step
// teaches while it is 0 and checks otherwise. It stands on UnitWrapperBase,
// itself a WrapperBase, for the reads, the status test and the stores that
// every unit step shares.
class STAGEWELL_EXPORT WrapperTeachBase : public iWrapperTeach, public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    ~WrapperTeachBase() override;

    void setTeachState(int state) override;
    int getTeachState() override;

protected:
    WrapperTeachBase();

private:
    int teachState;
};
