/*
 * Runs the image check as a pipeline step whose verdict is data for later steps.
 */
#include "carvanta/Wrappers/CheckImageWrapper.h"

#include "lumivex/Data/ImgOpenCV.h"

CheckImageWrapper::CheckImageWrapper(QString imageKey, QString statusKey)
    : ApplicationWrapper<CheckImage>(new CheckImage), imageKey(imageKey), statusKey(statusKey)
{
}

CheckImageWrapper::~CheckImageWrapper() = default;

void CheckImageWrapper::unitBody()
{
    ImgOpenCV* image = getPortData<ImgOpenCV>(imageKey, true);
    if (!statusIsClear()) {
        return;
    }
    // No mapping call follows, so a rejection code does not set the status flag and the run goes
    // on.
    storeToResult(statusKey, unit->check(image));
}
