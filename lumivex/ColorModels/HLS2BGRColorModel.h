/*
 * Adds only construction and destruction to ConversionColorModel; 8-bit input needs halved hue, 60
 * meaning 120 degrees.
 */
#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/ColorModels/ConversionColorModel.h"
#include "lumivex/LumivexExport.h"

// HLS back to BGR.
class LUMIVEX_EXPORT HLS2BGRColorModel : public ConversionColorModel
{
    INSTANCE_COUNTED

public:
    HLS2BGRColorModel();
    ~HLS2BGRColorModel() override;
};
