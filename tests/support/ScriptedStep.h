#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/WrapperBase.h"

#include <QString>

#include <functional>

// A step for tests: counts the runs of its body, and on request fails with a
// message, stores a pointer under a key or runs an action on the Result.
class ScriptedStep : public WrapperBase
{
    INSTANCE_COUNTED

public:
    explicit ScriptedStep(QString id = "ScriptedStep");

    ScriptedStep* failWith(QString info);
    ScriptedStep* store(QString key, void* pointer);
    ScriptedStep* onRun(std::function<void(iResult*)> action);

    void wrapperBody() override;
    void reset() override;

    int runs() const;
    int resets() const;

private:
    int runCount;
    int resetCount;
    bool failing;
    QString failure;
    QString storeKey;
    void* storePointer;
    std::function<void(iResult*)> action;
};
