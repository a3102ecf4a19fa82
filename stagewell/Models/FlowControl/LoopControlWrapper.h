#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/WrapperBase.h"
#include "stagewell/Models/FlowControl/iFlowControl.h"
#include "stagewell/StagewellExport.h"

class iCondition;

// What break and continue share: when there is no condition, or it holds,
// the step sets the flow flag to its request for the loop around it.
class STAGEWELL_EXPORT LoopControlWrapper : public WrapperBase, public iFlowControl
{
    INSTANCE_COUNTED

public:
    ~LoopControlWrapper() override;

    void wrapperBody() override;

protected:
    LoopControlWrapper(int request, iCondition* condition, bool ownsCondition);

private:
    iCondition* condition;
    bool ownsCondition;
    int request;
};
