/*
 * Turns a condition into a flow request in the Result; the derived class chooses which request
 * that is.
 */
#include "stagewell/Models/FlowControl/LoopControlWrapper.h"

#include "stagewell/Models/FlowControl/iCondition.h"

LoopControlWrapper::LoopControlWrapper(int request, iCondition* condition, bool ownsCondition)
    : WrapperBase("anonymousWrapperId"), condition(condition), ownsCondition(ownsCondition), request(request)
{
}

LoopControlWrapper::~LoopControlWrapper()
{
    if (ownsCondition) {
        delete condition;
    }
}

void LoopControlWrapper::wrapperBody()
{
    // The NULL test must come first; without a condition the request is made unconditionally.
    if (condition == nullptr || condition->evaluateCondition(getData())) {
        getData()->setFlowFlag(request);
    }
}
