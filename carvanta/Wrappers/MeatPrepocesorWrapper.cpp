/*
 * Produces the meat search mask from an image and a scale, both fetched anew on each run.
 */
#include "carvanta/Wrappers/MeatPrepocesorWrapper.h"

#include "lumivex/Data/ImgOpenCV.h"

MeatPrepocesorWrapper::MeatPrepocesorWrapper(QString imageKey, QString outKey, QString scaleKey)
    : ApplicationWrapper<MeatPrepocesor>(new MeatPrepocesor), imageKey(imageKey), outKey(outKey), scaleKey(scaleKey)
{
    setID("MeatPrepocesorWrapper");
}

MeatPrepocesorWrapper::~MeatPrepocesorWrapper() = default;

void MeatPrepocesorWrapper::unitBody()
{
    ImgOpenCV* image = getPortData<ImgOpenCV>(imageKey, true);
    const int* scale = getPortData<int>(scaleKey, true);
    if (!statusIsClear()) {
        return;
    }
    // Reading the scale per run lets a loop that lowers it in place, say from 100 to 90, change
    // the next mask.
    ImgOpenCV* mask = unit->compute(image, *scale);
    if (!mapResultOrStatusFailure(mask)) {
        storeToResult(outKey, mask);
    }
}
