#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/ColorModels/ConversionColorModel.h"
#include "lumivex/LumivexExport.h"

// BGR to HSV, the same conversion as BGR2HSVColorModel under its own name.
class LUMIVEX_EXPORT HSVColorModel : public ConversionColorModel
{
    INSTANCE_COUNTED

public:
    HSVColorModel();
    ~HSVColorModel() override;
};
