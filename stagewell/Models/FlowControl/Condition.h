#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/FlowControl/iCondition.h"
#include "stagewell/StagewellExport.h"

#include <functional>

// A condition over a function of the Result.
class STAGEWELL_EXPORT Condition : public iCondition
{
    INSTANCE_COUNTED

public:
    explicit Condition(std::function<bool(iResult*)> function);
    ~Condition() override;

    // The function's answer; without a function, false after status 1.
    bool evaluateCondition(iResult* data) override;

private:
    std::function<bool(iResult*)> function;
};
