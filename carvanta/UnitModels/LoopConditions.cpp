#include "carvanta/UnitModels/LoopConditions.h"

#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/PointRecord.h"
#include "stagewell/Base/ResultFlags.h"
#include "stagewell/Base/iResult.h"
#include "stagewell/Models/FlowControl/ConditionKey.h"

namespace
{
template <class T>
T* read(iResult* data, const char* key)
{
    return static_cast<T*>(ConditionKey::read(data, key));
}

// The first evaluation of a loop only clears its first-pass flag; each later
// one lowers the search value by step while no point was found and the value
// is above its lowest.
bool retry(iResult* data, const char* flagKey, const char* pointKey, const char* valueKey, int step, int lowest)
{
    if (data->getStatusFlag() != ResultStatusOk) {
        return false;
    }
    bool* firstPass = read<bool>(data, flagKey);
    if (firstPass == nullptr) {
        return false;
    }
    if (*firstPass) {
        *firstPass = false;
        return true;
    }
    FindPointData* point = read<FindPointData>(data, pointKey);
    if (point == nullptr || PointRecord::isFound(point->getPoint())) {
        return false;
    }
    int* value = read<int>(data, valueKey);
    if (value == nullptr || *value <= lowest) {
        return false;
    }
    *value -= step;
    return true;
}
}

bool skinFatRetry(iResult* data)
{
    return retry(data, "SkinFatFlag", "FatPoint", "CannyThreshSkinFat", 2, 2);
}

bool meatRetry(iResult* data)
{
    return retry(data, "MeatFlag", "MeatPoint", "MeatScale", 10, 50);
}

bool meatFallback(iResult* data)
{
    if (data->getStatusFlag() != ResultStatusOk) {
        return false;
    }
    FindPointData* meat = read<FindPointData>(data, "MeatPoint");
    // Only a point with both coordinates -1 counts here, unlike the loops.
    if (meat == nullptr || meat->getPoint() != cv::Point(-1, -1)) {
        return false;
    }
    bool* firstPass = read<bool>(data, "MeatFlag");
    if (firstPass == nullptr) {
        return false;
    }
    if (*firstPass) {
        *firstPass = false;
        return true;
    }
    int* scale = read<int>(data, "MeatScale");
    if (scale == nullptr) {
        return false;
    }
    *scale = 100;
    return true;
}
