/*
 * Gathers the call's input, the image number, the cut-out's offset and the found points from the
 * Result, and has the unit build one image result from them. All entries but the meat point are
 * required, and nothing is computed until every read has gone through. The record stays the unit's
 * own, so a later run refills what an earlier one stored.
 */
#include "carvanta/Wrappers/CreateImageOutputWrapper.h"

#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/ImageOutput.h"
#include "carvanta/CoreModels/RecognitionInput.h"

CreateImageOutputWrapper::CreateImageOutputWrapper(QString inputKey, QString imgNumKey, QString offsetKey,
                                                   QString skinKey, QString fatKey, QString outKey)
    : CreateImageOutputWrapper(inputKey, imgNumKey, offsetKey, skinKey, fatKey, QString(), outKey)
{
}

CreateImageOutputWrapper::CreateImageOutputWrapper(QString inputKey, QString imgNumKey, QString offsetKey,
                                                   QString skinKey, QString fatKey, QString meatKey, QString outKey)
    : ApplicationWrapper<CreateImageOutput>(new CreateImageOutput), inputKey(inputKey), imgNumKey(imgNumKey),
      skinKey(skinKey), offsetKey(offsetKey), fatKey(fatKey), meatKey(meatKey), outKey(outKey)
{
    setID("CreateImageOutputWrapper");
}

CreateImageOutputWrapper::~CreateImageOutputWrapper() = default;

void CreateImageOutputWrapper::unitBody()
{
    RecognitionInput* input = getPortData<RecognitionInput>(inputKey, true);
    const int* imgNum = getPortData<int>(imgNumKey, true);
    const cv::Point* offset = getPortData<cv::Point>(offsetKey, true);
    FindPointData* skin = getPortData<FindPointData>(skinKey, true);
    FindPointData* fat = getPortData<FindPointData>(fatKey, true);
    FindPointData* meat = getOptionalPortData<FindPointData>(meatKey);
    if (!statusIsClear()) {
        return;
    }
    // An absent meat record becomes the same (-1, -1) that marks a point not found, so the unit
    // needs no separate case for it.
    const cv::Point meatPoint = meat != nullptr ? meat->getPoint() : cv::Point(-1, -1);
    ImageOutput* record = unit->fillOutput(input, *imgNum, *offset, skin->getPoint(), fat->getPoint(), meatPoint);
    // Only a NULL record blocks the store; the unit's status alone does not.
    if (!mapResultFailure(record)) {
        storeToResult(outKey, record);
    }
}
