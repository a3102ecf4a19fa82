/*
 * Passes a found point and its image to the unit, which moves the point in place according to the
 * mode.
 */
#include "carvanta/Wrappers/EnhancePointWrapper.h"

#include "carvanta/CoreModels/FindPointData.h"
#include "lumivex/Data/ImgOpenCV.h"

EnhancePointWrapper::EnhancePointWrapper(int mode, QString pointKey, QString imageKey, bool enhanceFlag)
    : ApplicationWrapper<EnhancePoint>(new EnhancePoint(enhanceFlag)), pointKey(pointKey), imageKey(imageKey),
      mode(mode)
{
    setID("EnhancePointWrapper");
}

EnhancePointWrapper::~EnhancePointWrapper() = default;

void EnhancePointWrapper::unitBody()
{
    FindPointData* point = getPortData<FindPointData>(pointKey, true);
    ImgOpenCV* image = getPortData<ImgOpenCV>(imageKey, true);
    if (!statusIsClear()) {
        return;
    }
    // The mode goes along with each call, whereas the enhance flag was fixed when the unit was
    // made.
    unit->enhance(point, image, mode);
    mapStatusFailure();
}
