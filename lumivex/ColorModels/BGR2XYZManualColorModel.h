#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/ColorModels/ColorModel.h"
#include "lumivex/LumivexExport.h"

// The red, green and blue shares of each pixel's channel sum, as doubles in
// that order (the reverse of the image's), computed by hand from the image
// rounded to 8 bits; a black pixel has no shares and gives 0. It checks its
// input: a missing, empty or not three-channel image sets status 1 and
// leaves the output as it was.
class LUMIVEX_EXPORT BGR2XYZManualColorModel : public ColorModel
{
    INSTANCE_COUNTED

public:
    BGR2XYZManualColorModel();
    ~BGR2XYZManualColorModel() override;

    ImgOpenCV* calculate(ImgOpenCV* input) override;
};
