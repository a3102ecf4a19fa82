#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/WrapperBase.h"
#include "stagewell/Models/FlowControl/iFlowControl.h"
#include "stagewell/StagewellExport.h"

// Holds the run on the caller's thread, spinning, until more than the given
// number of milliseconds has passed; a negative wait returns at once.
class STAGEWELL_EXPORT WaitForTimeWrapper : public WrapperBase, public iFlowControl
{
    INSTANCE_COUNTED

public:
    explicit WaitForTimeWrapper(int milliseconds);
    ~WaitForTimeWrapper() override;

    void wrapperBody() override;
    // Sets the class's ID; the constructor calls it once.
    virtual void init();

private:
    int wait;
};
