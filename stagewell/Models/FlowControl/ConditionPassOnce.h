#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/FlowControl/iCondition.h"
#include "stagewell/StagewellExport.h"

// Holds at its first evaluation after construction or reset(), never after.
class STAGEWELL_EXPORT ConditionPassOnce : public iCondition
{
    INSTANCE_COUNTED

public:
    ConditionPassOnce();
    ~ConditionPassOnce() override;

    bool evaluateCondition(iResult* data) override;
    void reset() override;

private:
    bool passed;
};
