/*
 * Collects steps through add() and resets them when conditionalWrapperBody() is called.
 */
#include "stagewell/Models/FlowControl/ResetWrapper.h"

ResetWrapper::ResetWrapper(QString id) : ResetWrapper(id, nullptr) {}

ResetWrapper::ResetWrapper(QString id, iCondition* condition) : iConditionalBaseWrapper(id, condition) {}

ResetWrapper::~ResetWrapper() = default;

ResetWrapper* ResetWrapper::add(iWrapper* target)
{
    targets.push_back(target);
    // Returned so that calls can be chained.
    return this;
}

void ResetWrapper::conditionalWrapperBody()
{
    for (iWrapper* target : targets) {
        // add() takes NULL unchecked, so such entries are skipped here.
        if (target != nullptr) {
            target->reset();
        }
    }
}
