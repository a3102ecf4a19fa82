/*
 * Keeps one flag, which the first evaluation sets and reset() clears; the Result is not looked at.
 */
#include "stagewell/Models/FlowControl/ConditionPassOnce.h"

ConditionPassOnce::ConditionPassOnce() : passed(false) {}

ConditionPassOnce::~ConditionPassOnce() = default;

bool ConditionPassOnce::evaluateCondition(iResult*)
{
    if (passed) {
        return false;
    }
    passed = true;
    return true;
}

void ConditionPassOnce::reset()
{
    passed = false;
}
