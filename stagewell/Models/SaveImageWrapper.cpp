#include "stagewell/Models/SaveImageWrapper.h"

#include "lumivex/Base/Unit.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Output/FileNamePattern.h"

namespace
{
const int counterDigits = 6;
}

SaveImageWrapper::SaveImageWrapper(iSaveImage* saveUnit, QString namePattern, QString inKey)
    : UnitWrapper<iSaveImage>(saveUnit, "anonymousWrapperId"), inKey(inKey), namePattern(namePattern), counter(0)
{
    init();
}

SaveImageWrapper::~SaveImageWrapper() = default;

void SaveImageWrapper::init()
{
    setID("SaveImageWrapper");
    counter = 0;
}

QString SaveImageWrapper::fileNameFor(const QString& namePattern, int counter, const QDateTime& moment)
{
    QString name = FileNamePattern::withDateAndTime(namePattern, moment);
    name.replace("<counter>", QString::number(counter));
    name.replace("<counter-padding>", QString("%1").arg(counter, counterDigits, 10, QChar('0')));
    return name;
}

void SaveImageWrapper::unitBody()
{
    ImgOpenCV* image = getPortData<ImgOpenCV>(inKey, true);
    if (!statusIsClear()) {
        return;
    }
    const QString fileName = fileNameFor(namePattern, counter, QDateTime::currentDateTime());
    const Unit* saver = unit->getUnit();
    const int statusBefore = saver != nullptr ? saver->getStatus() : UnitStatusOk;
    const QString messageBefore = saver != nullptr ? saver->getStatusMessage() : QString();
    if (unit->saveImage(image, fileName)) {
        ++counter;
        return;
    }
    reportFailedSave(fileName, statusBefore, messageBefore);
}

// A run whose image was not saved must not look like a success. The saver's
// status stays from save to save, so its message is the reason of this
// failure only when this save set it (status 1 anew, or another message);
// else, as when the saver gave no reason, the step names the file itself.
// The same reason given twice in a row thus reads as no reason the second
// time: the saver's message cannot tell the two apart.
void SaveImageWrapper::reportFailedSave(const QString& fileName, int statusBefore, const QString& messageBefore)
{
    const Unit* saver = unit->getUnit();
    const bool reasonOfThisSave = saver != nullptr && saver->getStatus() == UnitStatusError &&
                                  (statusBefore != UnitStatusError || saver->getStatusMessage() != messageBefore);
    if (reasonOfThisSave) {
        setErrorFromUnit(ResultStatusError, saver);
        return;
    }
    setResultStatus(ResultStatusError, createError("The image was not saved as " + fileName + "."));
}
