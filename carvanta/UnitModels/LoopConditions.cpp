#include "carvanta/UnitModels/LoopConditions.h"

#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/PointRecord.h"
#include "carvanta/UnitModels/AnalysisKeys.h"
#include "stagewell/Base/ResultFlags.h"
#include "stagewell/Base/iResult.h"
#include "stagewell/Models/FlowControl/ConditionKey.h"

namespace
{
namespace Key = AnalysisKeys;

template <class T>
T* read(iResult* data, const AnalysisKey<T>& key)
{
    return static_cast<T*>(ConditionKey::read(data, key));
}

// The first evaluation of a loop only clears its first-pass flag; each later
// one lowers the search value by step while no point was found and the value
// is above its lowest.
bool retry(iResult* data, const AnalysisKey<bool>& flagKey, const AnalysisKey<FindPointData>& pointKey,
           const AnalysisKey<int>& valueKey, int step, int lowest)
{
    if (data->getStatusFlag() != ResultStatusOk) {
        return false;
    }
    bool* firstPass = read(data, flagKey);
    if (firstPass == nullptr) {
        return false;
    }
    if (*firstPass) {
        *firstPass = false;
        return true;
    }
    FindPointData* point = read(data, pointKey);
    if (point == nullptr || PointRecord::isFound(point->getPoint())) {
        return false;
    }
    int* value = read(data, valueKey);
    if (value == nullptr || *value <= lowest) {
        return false;
    }
    *value -= step;
    return true;
}
}

bool skinFatRetry(iResult* data)
{
    return retry(data, Key::SkinFatFlag, Key::FatPoint, Key::CannyThreshSkinFat, 2, 2);
}

bool meatRetry(iResult* data)
{
    return retry(data, Key::MeatFlag, Key::MeatPoint, Key::MeatScale, 10, 50);
}

bool meatFallback(iResult* data)
{
    if (data->getStatusFlag() != ResultStatusOk) {
        return false;
    }
    FindPointData* meat = read(data, Key::MeatPoint);
    // Only a point with both coordinates -1 counts here, unlike the loops.
    if (meat == nullptr || meat->getPoint() != cv::Point(-1, -1)) {
        return false;
    }
    bool* firstPass = read(data, Key::MeatFlag);
    if (firstPass == nullptr) {
        return false;
    }
    if (*firstPass) {
        *firstPass = false;
        return true;
    }
    int* scale = read(data, Key::MeatScale);
    if (scale == nullptr) {
        return false;
    }
    *scale = 100;
    return true;
}
