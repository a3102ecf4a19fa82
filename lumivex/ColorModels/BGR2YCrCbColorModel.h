/*
 * Adds only construction and destruction to ConversionColorModel; an 8-bit grey pixel gets 128 in
 * both Cr and Cb.
 */
#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/ColorModels/ConversionColorModel.h"
#include "lumivex/LumivexExport.h"

// BGR to Y, Cr, Cb.
class LUMIVEX_EXPORT BGR2YCrCbColorModel : public ConversionColorModel
{
    INSTANCE_COUNTED

public:
    BGR2YCrCbColorModel();
    ~BGR2YCrCbColorModel() override;
};
