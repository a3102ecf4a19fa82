/*
 * The interface through which containers and runners drive a step without knowing its kind: attach
 * a Result, call exec, read the Result back.
 */
#pragma once

#include "stagewell/StagewellExport.h"

#include <QString>

class iResult;

// A step of a step tree.
class STAGEWELL_EXPORT iWrapper
{
public:
    virtual ~iWrapper() = default;
    virtual void setID(QString id) = 0;
    virtual QString getID() = 0;
    virtual void setData(iResult* data) = 0;
    virtual void exec() = 0;
    virtual void reset() = 0;
    virtual iResult* getData() = 0;
    virtual QString createPortName(QString name) = 0;
    virtual void wrapperBody() = 0;
};
