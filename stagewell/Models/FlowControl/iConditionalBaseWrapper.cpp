/*
 * Puts an optional condition in front of a derived step's work: wrapperBody() asks it first and
 * calls conditionalWrapperBody() unless it says no.
 */
#include "stagewell/Models/FlowControl/iConditionalBaseWrapper.h"

#include "stagewell/Models/FlowControl/iCondition.h"

iConditionalBaseWrapper::iConditionalBaseWrapper(QString id, iCondition* condition)
    : WrapperBase("anonymousWrapperId"), condition(condition)
{
    setID(id);
}

iConditionalBaseWrapper::~iConditionalBaseWrapper()
{
    delete condition;
}

void iConditionalBaseWrapper::wrapperBody()
{
    // The null test comes first, so a step without a condition goes straight to its work.
    if (condition != nullptr && !condition->evaluateCondition(getData())) {
        return;
    }
    conditionalWrapperBody();
}
