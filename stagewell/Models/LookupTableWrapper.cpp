/*
 * Reads an image and a mapping function from the Result, passes both to a look-up table made in
 * the constructor and stores what it returns unless the unit failed.
 */
#include "stagewell/Models/LookupTableWrapper.h"

#include "lumivex/Data/ImgOpenCV.h"

LookupTableWrapper::LookupTableWrapper() : LookupTableWrapper("InputImage", "TransformFunction", "OutputImage") {}

LookupTableWrapper::LookupTableWrapper(QString inKey, QString functionKey, QString outKey)
    : UnitWrapper<LookupTable>(new LookupTable, "anonymousWrapperId"), inKey(inKey), functionKey(functionKey),
      outKey(outKey)
{
}

LookupTableWrapper::~LookupTableWrapper() = default;

void LookupTableWrapper::init()
{
    setID("LookupTableWrapper");
}

void LookupTableWrapper::unitBody()
{
    ImgOpenCV* image = getPortData<ImgOpenCV>(inKey, true);
    auto* function = getPortData<Func<unsigned char, unsigned char>>(functionKey, true);
    // One check covers both reads, so neither pointer is used when either of them failed.
    if (!statusIsClear()) {
        return;
    }
    storeUnlessUnitFailed(unit, outKey, unit->transformData(image, function));
}
