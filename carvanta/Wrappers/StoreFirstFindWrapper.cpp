/*
 * Remembers the loop value at which a point was first found, by copying it into an int already in
 * the Result.
 */
#include "carvanta/Wrappers/StoreFirstFindWrapper.h"

#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/PointRecord.h"

StoreFirstFindWrapper::StoreFirstFindWrapper(QString valueKey, QString pointKey, QString firstKey)
    : valueKey(valueKey), pointKey(pointKey), firstKey(firstKey), armed(true)
{
    setID("StoreFirstFindWrapper");
}

StoreFirstFindWrapper::~StoreFirstFindWrapper() = default;

void StoreFirstFindWrapper::wrapperBody()
{
    int* value = getPortData<int>(valueKey, true);
    FindPointData* point = getPortData<FindPointData>(pointKey, true);
    int* first = getPortData<int>(firstKey, true);
    if (!statusIsClear()) {
        return;
    }
    if (!PointRecord::isFound(point->getPoint())) {
        // A miss arms the step again, so the next find overwrites the stored value.
        armed = true;
        return;
    }
    // With misses at 100 and 90 and finds at 80 and 70, the entry under firstKey becomes 80 and
    // stays so.
    if (armed) {
        *first = *value;
        armed = false;
    }
}
