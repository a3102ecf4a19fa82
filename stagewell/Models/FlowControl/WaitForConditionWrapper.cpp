#include "stagewell/Models/FlowControl/WaitForConditionWrapper.h"

#include "stagewell/Models/FlowControl/iCondition.h"

WaitForConditionWrapper::WaitForConditionWrapper(iCondition* condition)
    : WrapperBase("anonymousWrapperId"), condition(condition)
{
    init();
}

WaitForConditionWrapper::~WaitForConditionWrapper()
{
    delete condition;
    condition = nullptr;
}

void WaitForConditionWrapper::init()
{
    setID("WaitForConditionWrapper");
}

void WaitForConditionWrapper::wrapperBody()
{
    iResult* result = getData();
    if (result == nullptr) {
        return;
    }
    if (condition == nullptr) {
        result->setStatusFlag(ResultStatusError, createError("Condition is NULL."));
        return;
    }
    // A condition that fails or stops the run (a missing key, say) stays
    // false from then on: the wait ends there instead of spinning for ever,
    // and the run ends with the condition's status.
    while (!condition->evaluateCondition(result)) {
        if (result->getStatusFlag() != ResultStatusOk) {
            return;
        }
    }
}
