#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Output/iSaveImage.h"
#include "stagewell/Models/UnitWrapper.h"
#include "stagewell/StagewellExport.h"

#include <QDateTime>
#include <QString>

// Saves the image under inKey on every run, under a name made from the
// pattern: "<date>" and "<time>" (any case) become the moment of the run,
// "<counter>" and "<counter-padding>" (lower case only) the number of
// images this step has saved, the latter at least six digits. Only the
// pattern and these texts make up the name: nothing read from the Result,
// nor the image's own name, decides where the file goes.
// A save that fails stops the run with status flag 1 and keeps the count;
// the message gives the saver's reason when the saver gave one for this
// save, else names the file.
class STAGEWELL_EXPORT SaveImageWrapper : public UnitWrapper<iSaveImage>
{
    INSTANCE_COUNTED

public:
    SaveImageWrapper(iSaveImage* saveUnit, QString namePattern, QString inKey);
    ~SaveImageWrapper() override;

    void init();

protected:
    void unitBody() override;

    // The name the pattern gives for a count and a moment.
    static QString fileNameFor(const QString& namePattern, int counter, const QDateTime& moment);

private:
    void reportFailedSave(const QString& fileName, int statusBefore, const QString& messageBefore);

    QString inKey;
    QString namePattern;
    int counter;
};
