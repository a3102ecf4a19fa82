/*
 * Lets a callable serve as a condition and reports an empty one in the Result.
 */
#include "stagewell/Models/FlowControl/Condition.h"

#include "stagewell/Base/ResultFlags.h"
#include "stagewell/Base/iResult.h"

Condition::Condition(std::function<bool(iResult*)> function) : function(function) {}

Condition::~Condition() = default;

bool Condition::evaluateCondition(iResult* data)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (!function) {
        data->setStatusFlag(ResultStatusError, "Condition doesn't have setted pointer to function.");
        return false;
    }
    return function(data);
}
