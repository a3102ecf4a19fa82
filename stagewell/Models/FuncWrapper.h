#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/WrapperBase.h"
#include "stagewell/Models/FlowControl/iFlowControl.h"
#include "stagewell/StagewellExport.h"

class Result;

// Runs a plain function of the host on the run's Result. A flow-control
// step: a flow flag that the function leaves set ends the list around it.
// The function is not owned.
class STAGEWELL_EXPORT FuncWrapper : public WrapperBase, public iFlowControl
{
    INSTANCE_COUNTED

public:
    explicit FuncWrapper(void (*function)(Result*));
    ~FuncWrapper() override;

    void wrapperBody() override;

private:
    void (*function)(Result*);
};
