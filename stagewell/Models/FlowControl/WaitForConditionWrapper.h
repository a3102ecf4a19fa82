#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/WrapperBase.h"
#include "stagewell/Models/FlowControl/iFlowControl.h"
#include "stagewell/StagewellExport.h"

class iCondition;

// Holds the run on the caller's thread, evaluating its condition again and
// again without a pause, until it holds. It owns the condition.
class STAGEWELL_EXPORT WaitForConditionWrapper : public WrapperBase, public iFlowControl
{
    INSTANCE_COUNTED

public:
    explicit WaitForConditionWrapper(iCondition* condition);
    ~WaitForConditionWrapper() override;

    void wrapperBody() override;
    // Sets the class's ID; the constructor calls it once.
    virtual void init();

private:
    iCondition* condition;
};
