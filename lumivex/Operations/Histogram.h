#pragma once

#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/HistogramRepresentation.h"
#include "lumivex/Operations/iHistogram.h"

class ImgOpenCV;

// Counts the grey levels of channel 0 of an image, optionally under a mask,
// and draws the counts as a bar chart: a plain 256 x 256 one-channel chart or
// a detailed three-channel chart with grid, ticks and labels.
class LUMIVEX_EXPORT Histogram : public UnitFrame<iHistogram>
{
    INSTANCE_COUNTED

public:
    explicit Histogram(bool detailed);
    ~Histogram() override;

    ImgOpenCV* getHistogram(ImgOpenCV* image) override;
    // A mask without a matrix, or none at all, counts every pixel.
    ImgOpenCV* getHistogram(ImgOpenCV* image, ImgOpenCV* mask) override;
    ImgOpenCV* calculate(ImgOpenCV* image) override;
    ImgOpenCV* calculate(ImgOpenCV* image, ImgOpenCV* mask) override;

    // The bar heights of the plain chart of the image, under the mask when
    // one is given.
    static HistogramRepresentation getRepresentation(ImgOpenCV* image, ImgOpenCV* mask);

private:
    bool refuses(ImgOpenCV* image, ImgOpenCV* mask);

    OwnedResult<ImgOpenCV> result;
    bool detailed;
};
