/*
 * Passes one image from the Result to a detector supplied by the caller and stores the points it
 * returns, provided that the read succeeded and the unit did not fail.
 */
#include "stagewell/Models/PointDetectorWrapper.h"

#include "lumivex/Data/ImgOpenCV.h"

PointDetectorWrapper::PointDetectorWrapper(iPointDetector* detectorUnit, QString inKey, QString outKey)
    : UnitWrapper<iPointDetector>(detectorUnit, "anonymousWrapperId"), inKey(inKey), outKey(outKey)
{
    init();
}

PointDetectorWrapper::~PointDetectorWrapper() = default;

void PointDetectorWrapper::init()
{
    setID("PointDetectorWrapper");
}

void PointDetectorWrapper::unitBody()
{
    ImgOpenCV* image = getPortData<ImgOpenCV>(inKey, true);
    // Keeps the detector from being called without its image.
    if (!statusIsClear()) {
        return;
    }
    storeUnlessUnitFailed(unit, outKey, unit->detect(image));
}
