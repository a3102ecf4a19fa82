#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/ResultFlags.h"
#include "stagewell/Base/iResult.h"
#include "stagewell/StagewellExport.h"

struct LogSite;

#include <QMap>
#include <QString>
#include <QVariant>

// A run's store of untyped pointers by key. It owns none of the objects it
// points to; removing an entry or destroying the store releases the entry only.
class STAGEWELL_EXPORT Result : public iResult
{
    INSTANCE_COUNTED

public:
    Result();
    ~Result() override;

    bool contains(QString key) override;
    bool isNull(QString key) override;
    void* getFromMap(QString key) override;
    // Warns about a NULL pointer and about a key with a blank, and stores anyway.
    void setToMap(QString key, void* p) override;
    void deleteFromMap(QString key) override;
    int getStatusFlag() override;
    // Flag 1 is logged as a failure with the message.
    void setStatusFlag(int flag, QString msg) override;
    void setFlowFlag(int flag) override;
    int getFlowFlag() override;
    QString getStatusMsg() override;

private:
    void log(int level, const LogSite& site, const QString& text);

    QMap<QString, QVariant> map;
    QString statusMsg;
    int statusFlag;
    int flowFlag;
};
