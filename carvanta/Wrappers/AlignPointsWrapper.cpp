/*
 * Fetches two or three point records from the Result and lets the unit align them in place, so
 * later steps see the moved points under the same keys.
 */
#include "carvanta/Wrappers/AlignPointsWrapper.h"

#include "carvanta/CoreModels/FindPointData.h"

AlignPointsWrapper::AlignPointsWrapper(QString skinKey, QString fatKey) : AlignPointsWrapper(skinKey, fatKey, QString())
{
}

AlignPointsWrapper::AlignPointsWrapper(QString skinKey, QString fatKey, QString meatKey)
    : ApplicationWrapper<AlignPoints>(new AlignPoints), skinKey(skinKey), fatKey(fatKey), meatKey(meatKey)
{
    setID("AlignPointsWrapper");
}

AlignPointsWrapper::~AlignPointsWrapper() = default;

void AlignPointsWrapper::unitBody()
{
    FindPointData* skin = getPortData<FindPointData>(skinKey, true);
    FindPointData* fat = getPortData<FindPointData>(fatKey, true);
    // NULL here is a normal case, passed on to the unit as "no meat point"; a missing skin or fat
    // point ends the step instead.
    FindPointData* meat = getOptionalPortData<FindPointData>(meatKey);
    if (!statusIsClear()) {
        return;
    }
    unit->align(skin, fat, meat);
    // The answer is not needed, as nothing is stored afterwards.
    mapStatusFailure();
}
