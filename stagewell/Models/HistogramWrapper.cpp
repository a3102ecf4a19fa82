/*
 * Fetches an image, and a mask if one is configured, from the run's Result, has the histogram unit
 * draw a chart from them and hands that chart on for storing. The shorter constructors delegate to
 * the four-argument one, which settles the keys, and unitBody() then picks the unit's overload by
 * whether a mask key is set.
 */
#include "stagewell/Models/HistogramWrapper.h"

#include "lumivex/Data/ImgOpenCV.h"

namespace
{
const char* const defaultInKey = "HistogramInput";
const char* const defaultOutKey = "HistogramOutput";
}

HistogramWrapper::HistogramWrapper(iHistogram* histogramUnit)
    : HistogramWrapper(histogramUnit, QString(), QString(), QString())
{
}

HistogramWrapper::HistogramWrapper(iHistogram* histogramUnit, QString inKey, QString outKey)
    : HistogramWrapper(histogramUnit, inKey, QString(), outKey)
{
}

// The mask key gets no default, since its being empty is what turns the mask off: with three empty
// keys the step reads "HistogramInput", uses no mask and stores under "HistogramOutput".
HistogramWrapper::HistogramWrapper(iHistogram* histogramUnit, QString inKey, QString maskKey, QString outKey)
    : UnitWrapper<iHistogram>(histogramUnit, "anonymousWrapperId"), inKey(keyOrDefault(inKey, defaultInKey)),
      maskKey(maskKey), outKey(keyOrDefault(outKey, defaultOutKey))
{
    init();
}

HistogramWrapper::~HistogramWrapper() = default;

void HistogramWrapper::init()
{
    setID("HistogramWrapper");
}

void HistogramWrapper::unitBody()
{
    // The mask is read only once the image was: a missing image is the
    // message that remains, whatever the mask.
    ImgOpenCV* image = getPortData<ImgOpenCV>(inKey, true);
    if (!statusIsClear()) {
        return;
    }
    ImgOpenCV* chart = nullptr;
    if (maskKey.isEmpty()) {
        chart = unit->getHistogram(image);
    } else {
        ImgOpenCV* mask = getPortData<ImgOpenCV>(maskKey, true);
        // A mask that was asked for but could not be read stops the step; it does not fall back to
        // the unmasked histogram.
        if (!statusIsClear()) {
            return;
        }
        chart = unit->getHistogram(image, mask);
    }
    storeUnlessUnitFailed(unit, outKey, chart);
}
