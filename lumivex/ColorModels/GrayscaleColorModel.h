/*
 * Adds only construction and destruction to ConversionColorModel; channels are weighted, so pure
 * green 255 becomes grey 150.
 */
#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/ColorModels/ConversionColorModel.h"
#include "lumivex/LumivexExport.h"

// BGR to one grey channel.
class LUMIVEX_EXPORT GrayscaleColorModel : public ConversionColorModel
{
    INSTANCE_COUNTED

public:
    GrayscaleColorModel();
    ~GrayscaleColorModel() override;
};
