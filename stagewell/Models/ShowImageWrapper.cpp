/*
 * Displays an image from the Result in a window, using a unit that init() creates after the base
 * class was built with none.
 */
#include "stagewell/Models/ShowImageWrapper.h"

#include "lumivex/Data/ImgOpenCV.h"

ShowImageWrapper::ShowImageWrapper(QString windowName, QString inKey, bool enabled)
    : UnitWrapper<ShowImage>(nullptr, "anonymousWrapperId"), enabled(false), inKey(inKey)
{
    // The unit is made whether the step is enabled or not.
    init(windowName);
    this->enabled = enabled;
}

ShowImageWrapper::~ShowImageWrapper() = default;

void ShowImageWrapper::init(QString windowName)
{
    unit = new ShowImage(windowName);
    setID("ShowImageWrapper");
}

void ShowImageWrapper::unitBody()
{
    // Tested before the read, so a disabled step does not fail the run over a missing image.
    if (!enabled) {
        return;
    }
    ImgOpenCV* image = getPortData<ImgOpenCV>(inKey, true);
    if (statusIsClear()) {
        unit->show(image);
    }
}
