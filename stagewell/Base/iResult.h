#pragma once

#include "stagewell/StagewellExport.h"

#include <QString>

// The key/value store of one run, with its status and flow flags.
class STAGEWELL_EXPORT iResult
{
public:
    virtual ~iResult() = default;
    virtual bool contains(QString key) = 0;
    virtual bool isNull(QString key) = 0;
    virtual void* getFromMap(QString key) = 0;
    virtual void setToMap(QString key, void* p) = 0;
    virtual void deleteFromMap(QString key) = 0;
    virtual int getStatusFlag() = 0;
    virtual void setStatusFlag(int flag, QString msg) = 0;
    virtual void setFlowFlag(int flag) = 0;
    virtual int getFlowFlag() = 0;
    virtual QString getStatusMsg() = 0;
};
