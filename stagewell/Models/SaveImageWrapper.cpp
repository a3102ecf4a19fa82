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
    if (unit->saveImage(image, fileName)) {
        ++counter;
        return;
    }
    reportFailedSave(fileName);
}

// A run whose image was not saved must not look like a success. The saver's
// own reason when it gave one, else the step's.
void SaveImageWrapper::reportFailedSave(const QString& fileName)
{
    if (mapUnitFailure(unit)) {
        return;
    }
    setResultStatus(ResultStatusError, createError("The image was not saved as " + fileName + "."));
}
