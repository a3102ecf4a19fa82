#include "carvanta/Wrappers/FindPointWrapper.h"

#include "carvanta/CoreModels/FindPointData.h"
#include "lumivex/Data/ImgOpenCV.h"

FindPointWrapper::FindPointWrapper(iPointFind* finderUnit, QString imageKey, QString pointKey)
    : ApplicationWrapper<iPointFind>(finderUnit), imageKey(imageKey), pointKey(pointKey)
{
    setID("FindPointWrapper");
}

FindPointWrapper::~FindPointWrapper() = default;

void FindPointWrapper::wrapperBody()
{
    if (unit == nullptr) {
        setResultStatus(ResultStatusError, createError("NULL pointer to iPointFind class."));
        return;
    }
    ImgOpenCV* image = getPortData<ImgOpenCV>(imageKey, true);
    if (!statusIsClear()) {
        return;
    }
    FindPointData* point = unit->findPoint(image);
    if (!mapStatusFailure()) {
        storeToResult(pointKey, point);
    }
}
