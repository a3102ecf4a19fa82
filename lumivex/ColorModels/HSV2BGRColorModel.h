/*
 * Adds only construction and destruction to ConversionColorModel; 8-bit input needs halved hue,
 * 120 meaning 240 degrees.
 */
#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/ColorModels/ConversionColorModel.h"
#include "lumivex/LumivexExport.h"

// HSV back to BGR.
class LUMIVEX_EXPORT HSV2BGRColorModel : public ConversionColorModel
{
    INSTANCE_COUNTED

public:
    HSV2BGRColorModel();
    ~HSV2BGRColorModel() override;
};
