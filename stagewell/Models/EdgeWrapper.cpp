#include "stagewell/Models/EdgeWrapper.h"

#include "lumivex/Base/Unit.h"
#include "lumivex/Data/ImgOpenCV.h"

EdgeWrapper::EdgeWrapper(iEdge* edgeUnit, bool useSecond, QString inKey, QString secondKey, QString thresholdKey,
                         QString outKey)
    : UnitWrapper<iEdge>(nullptr, "anonymousWrapperId"), inKey(inKey), secondKey(secondKey), outKey(outKey),
      thresholdKey(thresholdKey), useSecond(useSecond)
{
    init(edgeUnit);
}

EdgeWrapper::EdgeWrapper(iEdge* edgeUnit, bool useSecond, QString inKey, QString secondKey, int threshold,
                         QString outKey)
    : EdgeWrapper(edgeUnit, useSecond, inKey, secondKey, QString(), outKey)
{
    // Without a detector there is nothing to set; every run is refused.
    if (unit != nullptr) {
        unit->setThreshold(threshold);
    }
}

EdgeWrapper::~EdgeWrapper() = default;

void EdgeWrapper::init(iEdge* edgeUnit)
{
    setID("EdgeWrapper");
    unit = edgeUnit;
}

void EdgeWrapper::unitBody()
{
    ImgOpenCV* input = getPortData<ImgOpenCV>(inKey, true);
    const int* threshold = getOptionalPortData<int>(thresholdKey);
    // Without useSecond the second key is not looked at, set or not.
    ImgOpenCV* second = useSecond ? getPortData<ImgOpenCV>(secondKey, true) : nullptr;
    if (!statusIsClear()) {
        return;
    }
    if (threshold != nullptr) {
        unit->setThreshold(*threshold);
    }
    ImgOpenCV* edges = unit->getEdges(input, second);
    // Only a missing edge image is a failure, and the detector's status is
    // passed on whatever it is; an image is stored whatever the status.
    if (edges == nullptr) {
        const Unit* detector = unit->getUnit();
        setErrorFromUnit(detector->getStatus(), detector);
        return;
    }
    storeToResult(outKey, edges);
}
