/*
 * Evaluates the condition once per run and hands at most one branch to runChild(). A missing
 * condition or if-branch is an error found before the evaluation, while a missing else-branch just
 * leaves nothing to do. The owns flag decides whether the destructor deletes all three objects.
 */
#include "stagewell/Models/FlowControl/IfElseWrapper.h"

#include "stagewell/Models/FlowControl/iCondition.h"
#include "stagewell/Models/StepOwnership.h"

IfElseWrapper::IfElseWrapper(iCondition* condition, iWrapper* ifBranch, bool owns)
    : IfElseWrapper(condition, ifBranch, nullptr, owns)
{
}

IfElseWrapper::IfElseWrapper(iCondition* condition, iWrapper* ifBranch, iWrapper* elseBranch, bool owns)
    : WrapperBase("anonymousWrapperId"), condition(condition), ifBranch(ifBranch), elseBranch(elseBranch), owns(owns)
{
    setID("IfElseWrapper");
}

IfElseWrapper::~IfElseWrapper()
{
    if (owns) {
        delete condition;
        StepOwnership::deleteEachOnce({ifBranch, elseBranch});
    }
}

IfElseWrapper* IfElseWrapper::create(iCondition* condition, iWrapper* ifBranch, iWrapper* elseBranch, bool owns)
{
    return new IfElseWrapper(condition, ifBranch, elseBranch, owns);
}

void IfElseWrapper::wrapperBody()
{
    // The condition and the if-branch must be given; a missing one fails the
    // run instead of being called through NULL.
    if (condition == nullptr) {
        getData()->setStatusFlag(ResultStatusError, createError("Null pointer argument. Condition can not be null."));
        return;
    }
    // Checked before the evaluation, so a condition with state, such as ConditionPassOnce, is not
    // used up by a run that cannot go on. The if-branch is required even when the condition would
    // be false.
    if (ifBranch == nullptr) {
        getData()->setStatusFlag(ResultStatusError, createError("Null pointer argument. If branch can not be null."));
        return;
    }
    if (condition->evaluateCondition(getData())) {
        runChild(ifBranch);
    } else if (elseBranch != nullptr) {
        runChild(elseBranch);
    }
}

void IfElseWrapper::reset()
{
    // The constructors accept NULL for each of the three pointers, so each is tested here too.
    if (condition != nullptr) {
        condition->reset();
    }
    if (ifBranch != nullptr) {
        ifBranch->reset();
    }
    if (elseBranch != nullptr) {
        elseBranch->reset();
    }
}
