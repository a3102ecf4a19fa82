#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/FrequencyMaskCore.h"
#include "lumivex/LumivexExport.h"

// Multiplies a one-channel image by an elliptic mask that removes the inside
// of the ellipse and keeps the outside at gain 1: on a centred FFT magnitude
// it keeps the high frequencies (edges once transformed back).
class LUMIVEX_EXPORT DFTEdgeCore : public FrequencyMaskCore
{
    INSTANCE_COUNTED

public:
    explicit DFTEdgeCore(double axisRatio);
    ~DFTEdgeCore() override;
};
