/*
 * Feeds the loops' final and first-find values to the unit, which rewrites the image result in
 * place. The threshold pair is required, while the scale pair is read only if the step was set up
 * with both scale keys.
 */
#include "carvanta/Wrappers/CompueSuccessRateWrapper.h"

#include "carvanta/CoreModels/ImageOutput.h"

CompueSuccessRateWrapper::CompueSuccessRateWrapper(QString outputKey, QString firstThreshKey, QString threshKey,
                                                   QString firstScaleKey, QString scaleKey)
    : ApplicationWrapper<CompueSuccessRate>(new CompueSuccessRate), outputKey(outputKey),
      firstThreshKey(firstThreshKey), threshKey(threshKey), firstScaleKey(firstScaleKey), scaleKey(scaleKey)
{
    setID("CompueSuccessRateWrapper");
}

CompueSuccessRateWrapper::~CompueSuccessRateWrapper() = default;

bool CompueSuccessRateWrapper::readsScales() const
{
    // One short key switches off both: with lengths 1 and 9 neither scale is read.
    return firstScaleKey.length() >= 2 && scaleKey.length() >= 2;
}

void CompueSuccessRateWrapper::unitBody()
{
    ImageOutput* output = getPortData<ImageOutput>(outputKey, true);
    const int* firstThresh = getPortData<int>(firstThreshKey, true);
    const int* thresh = getPortData<int>(threshKey, true);
    const int* firstScale = nullptr;
    const int* scale = nullptr;
    if (readsScales()) {
        firstScale = getPortData<int>(firstScaleKey, true);
        scale = getPortData<int>(scaleKey, true);
    }
    if (!statusIsClear()) {
        return;
    }
    // The scale pointers are NULL only when the pair is switched off, since a failed required read
    // has already returned; the unit then gets 0 and 0.
    unit->compute(output, *firstThresh, *thresh, firstScale != nullptr ? *firstScale : 0,
                  scale != nullptr ? *scale : 0);
    mapStatusFailure();
}
