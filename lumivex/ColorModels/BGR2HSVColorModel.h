#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/ColorModels/ConversionColorModel.h"
#include "lumivex/LumivexExport.h"

// BGR to HSV; 8-bit hue is halved to 0..180.
class LUMIVEX_EXPORT BGR2HSVColorModel : public ConversionColorModel
{
    INSTANCE_COUNTED

public:
    BGR2HSVColorModel();
    ~BGR2HSVColorModel() override;
};
