/*
 * Runs whichever finder it was given and publishes the point record under a key, where loop
 * conditions and later steps read it.
 */
#include "carvanta/Wrappers/FindPointWrapper.h"

#include "carvanta/CoreModels/FindPointData.h"
#include "lumivex/Data/ImgOpenCV.h"

FindPointWrapper::FindPointWrapper(iPointFind* finderUnit, QString imageKey, QString pointKey)
    : ApplicationWrapper<iPointFind>(finderUnit, "NULL pointer to iPointFind class."), imageKey(imageKey),
      pointKey(pointKey)
{
    setID("FindPointWrapper");
}

FindPointWrapper::~FindPointWrapper() = default;

void FindPointWrapper::unitBody()
{
    ImgOpenCV* image = getPortData<ImgOpenCV>(imageKey, true);
    if (!statusIsClear()) {
        return;
    }
    FindPointData* point = unit->findPoint(image);
    // Decided by the unit's status and not by the point, so a search without a find still stores
    // its record.
    if (!mapStatusFailure()) {
        storeToResult(pointKey, point);
    }
}
