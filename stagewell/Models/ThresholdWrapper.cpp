/*
 * Applies a threshold to a copy of an image from the Result, taking the threshold and the maximum
 * from the Result too when their keys supply them. Each run updates the unit's settings first,
 * then checks the status, and only then copies, calculates and stores.
 */
#include "stagewell/Models/ThresholdWrapper.h"

#include "lumivex/Base/TypeName.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Memory/ImageCopyHandler.h"

ThresholdWrapper::ThresholdWrapper(int threshold, int maxVal, Threshold::ThresholdType type, QString inKey,
                                   QString outKey, QString thresholdKey, QString maxValKey)
    : UnitWrapper<Threshold>(nullptr, "anonymousWrapperId"), copyHandler(nullptr), inKey(inKey), outKey(outKey),
      thresholdKey(thresholdKey), maxValKey(maxValKey)
{
    // The encoded type name, digits included, is this step's ID.
    setID(UNIT_CONSTRUCT_STRING);
    unit = new Threshold(threshold, maxVal, type);
    copyHandler = new ImageCopyHandler;
}

ThresholdWrapper::~ThresholdWrapper()
{
    // Only the copy handler is freed here; the base class deletes the unit.
    delete copyHandler;
}

void ThresholdWrapper::unitBody()
{
    ImgOpenCV* input = getPortData<ImgOpenCV>(inKey, true);
    // A value that was read goes to the unit even when another read failed.
    if (const int* threshold = getOptionalPortData<int>(thresholdKey)) {
        unit->setThreshold(*threshold);
    }
    if (const int* maxVal = getOptionalPortData<int>(maxValKey)) {
        unit->setMaxVal(*maxVal);
    }
    if (!statusIsClear()) {
        return;
    }
    // calculate() works on the image it is given, so it gets the copy, and that same copy is what
    // gets stored.
    ImgOpenCV* copy = copyHandler->get(input);
    unit->calculate(copy);
    storeUnlessUnitFailed(unit, outKey, copy);
}
