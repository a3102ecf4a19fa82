#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/ColorModels/BGR2XYZManualColorModel.h"
#include "lumivex/LumivexExport.h"

// The shares of BGR2XYZManualColorModel stretched onto 8 bits: the smallest
// share of the whole image becomes 0 and the largest 255, all 0 when every
// share is the same. It keeps its base's unit name.
class LUMIVEX_EXPORT BGR2XYZManualCV8UColorModel : public BGR2XYZManualColorModel
{
    INSTANCE_COUNTED

public:
    ImgOpenCV* calculate(ImgOpenCV* input) override;
};
