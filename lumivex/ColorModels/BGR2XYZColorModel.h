/*
 * Adds only construction and destruction to ConversionColorModel, whose calculate applies OpenCV's
 * matrix conversion to XYZ.
 */
#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/ColorModels/ConversionColorModel.h"
#include "lumivex/LumivexExport.h"

// BGR to CIE XYZ.
class LUMIVEX_EXPORT BGR2XYZColorModel : public ConversionColorModel
{
    INSTANCE_COUNTED

public:
    BGR2XYZColorModel();
    ~BGR2XYZColorModel() override;
};
