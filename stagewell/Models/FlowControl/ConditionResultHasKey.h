#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/FlowControl/iCondition.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// Holds when a non-NULL pointer is stored under the key (shouldHave true),
// or none is (shouldHave false). Every evaluation is traced at level 0.
class STAGEWELL_EXPORT ConditionResultHasKey : public iCondition
{
    INSTANCE_COUNTED

public:
    ConditionResultHasKey(QString key, bool shouldHave);
    ~ConditionResultHasKey() override;

    bool evaluateCondition(iResult* data) override;

private:
    QString key;
    bool shouldHave;
};
