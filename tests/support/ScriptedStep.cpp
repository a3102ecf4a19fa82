/*
 * The setters script what the body will do and return the step, so calls can be chained; the body
 * then counts the run and plays the script on its Result.
 */
#include "support/ScriptedStep.h"

ScriptedStep::ScriptedStep(QString id)
    : WrapperBase(id), runCount(0), resetCount(0), failing(false), storePointer(nullptr)
{
}

ScriptedStep* ScriptedStep::failWith(QString info)
{
    failing = true;
    failure = info;
    return this;
}

ScriptedStep* ScriptedStep::store(QString key, void* pointer)
{
    storeKey = key;
    storePointer = pointer;
    return this;
}

ScriptedStep* ScriptedStep::onRun(std::function<void(iResult*)> action)
{
    this->action = action;
    return this;
}

// The failure comes last, so a failing step has already run its action and stored its pointer. An
// empty key means nothing to store, while a null pointer under a real key is stored.
void ScriptedStep::wrapperBody()
{
    ++runCount;
    if (action) {
        action(getData());
    }
    if (!storeKey.isEmpty()) {
        getData()->setToMap(storeKey, storePointer);
    }
    if (failing) {
        getData()->setStatusFlag(ResultStatusError, createError(failure));
    }
}

void ScriptedStep::reset()
{
    ++resetCount;
}

int ScriptedStep::runs() const
{
    return runCount;
}

int ScriptedStep::resets() const
{
    return resetCount;
}
