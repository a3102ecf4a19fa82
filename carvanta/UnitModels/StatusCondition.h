#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/CarvantaStatus.h"
#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/FlowControl/iCondition.h"

#include <QList>
#include <QString>

// Holds when the int under the key is one of the given image status codes.
// An absent, NULL or unreadable entry fails the run and the condition.
class CARVANTA_EXPORT StatusCondition : public iCondition
{
    INSTANCE_COUNTED

public:
    StatusCondition(QString key, QList<Carvanta::Status::Code> codes);
    ~StatusCondition() override;

    bool evaluateCondition(iResult* data) override;

private:
    QList<Carvanta::Status::Code> codes;
    QString key;
};
