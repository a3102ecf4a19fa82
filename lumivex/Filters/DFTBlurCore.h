#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/FrequencyMaskCore.h"
#include "lumivex/LumivexExport.h"

// Multiplies a one-channel image by an elliptic mask that keeps the inside of
// the ellipse, at gain 255, and removes the outside: on a centred FFT
// magnitude it keeps the low frequencies (a blur once transformed back).
class LUMIVEX_EXPORT DFTBlurCore : public FrequencyMaskCore
{
    INSTANCE_COUNTED

public:
    explicit DFTBlurCore(double axisRatio);
    ~DFTBlurCore() override;
};
