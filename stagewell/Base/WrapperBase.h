#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/ResultFlags.h"
#include "stagewell/Base/iResult.h"
#include "stagewell/Base/iWrapper.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// Base of every step: the ID, the attached Result, the guarded exec(), the
// message builders and the typed key read.
class STAGEWELL_EXPORT WrapperBase : public iWrapper
{
    INSTANCE_COUNTED

public:
    explicit WrapperBase(QString id);
    ~WrapperBase() override;

    void setID(QString id) override;
    QString getID() override;
    void setData(iResult* data) override;
    iResult* getData() override;
    // Runs the body only while the attached Result's status flag is 0.
    void exec() override;
    void reset() override;
    QString createPortName(QString name) override;

    // The protocol by which containers and runners run a step: setData, exec,
    // and the Result the step gives back goes on to the next one. A missing
    // step is skipped.
    static iResult* runStep(iWrapper* step, iResult* result);

protected:
    // Runs a child on the attached Result, which the child's Result replaces.
    void runChild(iWrapper* child);

    QString createErrorNULL(QString port, QString info);
    QString createError(QString info);
    QString createStopMsg(QString info);

    // The pointer under key taken as T*, or NULL. Keys and types come from
    // code, so the type is not checked.
    template <class T>
    T* getPortData(QString key, bool required)
    {
        return static_cast<T*>(readPort(key, required));
    }

private:
    void* readPort(const QString& key, bool required);

    iResult* data;
    QString id;
};
