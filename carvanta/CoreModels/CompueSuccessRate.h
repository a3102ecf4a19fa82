#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/Unit.h"

class ImageOutput;

// Sets the confidences of the found fat and meat points of an image result
// from how far the analysis had to lower its Canny threshold and its meat
// scale: 5 per threshold step and 1 per scale step, from 100, unclamped.
class CARVANTA_EXPORT CompueSuccessRate : public Unit
{
    INSTANCE_COUNTED

public:
    CompueSuccessRate();
    ~CompueSuccessRate() override;

    // Points not found (x or y of -1) and the skin point stay as they are.
    void compute(ImageOutput* output, int firstThreshold, int threshold, int firstScale, int scale);
};
