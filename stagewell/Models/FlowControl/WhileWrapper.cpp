/*
 * Repeats one body step for as long as a condition accepts the run's Result. wrapperBody() first
 * refuses a missing condition or body, then alternates between asking the condition and running
 * the body. The two steps talk to the loop only through the flow flag of the shared Result.
 */
#include "stagewell/Models/FlowControl/WhileWrapper.h"

#include "stagewell/Models/FlowControl/iCondition.h"

WhileWrapper::WhileWrapper(iCondition* condition, iWrapper* body, bool owns)
    : WrapperBase("anonymousWrapperId"), condition(condition), body(body), owns(owns)
{
    setID("WhileWrapper");
}

WhileWrapper::~WhileWrapper()
{
    // Without owns, both objects stay the caller's and must outlive this step.
    if (owns) {
        delete condition;
        delete body;
    }
}

WhileWrapper* WhileWrapper::create(iCondition* condition, iWrapper* body, bool owns)
{
    return new WhileWrapper(condition, body, owns);
}

void WhileWrapper::wrapperBody()
{
    // The condition and the body must be given; a missing one fails the run
    // instead of being called through NULL.
    if (condition == nullptr) {
        getData()->setStatusFlag(ResultStatusError, createError("Null pointer argument. Condition can not be null."));
        return;
    }
    if (body == nullptr) {
        getData()->setStatusFlag(ResultStatusError, createError("Null pointer argument. Loop body can not be null."));
        return;
    }
    // Asked before each pass, so a condition that is false at once means the body never runs.
    while (condition->evaluateCondition(getData())) {
        runChild(body);
        const int flow = getData()->getFlowFlag();
        if (flow != FlowNone) {
            // Cleared before the break test, so that a break is used up here and does not also end
            // a loop around this one. Any other flow value merely leads to the next evaluation of
            // the condition.
            getData()->setFlowFlag(FlowNone);
            if (flow == FlowBreak) {
                return;
            }
        }
    }
}
