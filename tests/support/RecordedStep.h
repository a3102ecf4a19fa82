#pragma once

#include "support/ScriptedStep.h"

#include <QString>
#include <QStringList>

// A ScriptedStep that appends its ID to a list when it is deleted: the list
// shows which steps a container deleted, once each, and in what order.
class RecordedStep : public ScriptedStep
{
    INSTANCE_COUNTED

public:
    RecordedStep(QString id, QStringList* order);
    ~RecordedStep() override;

private:
    QStringList* order;
};
