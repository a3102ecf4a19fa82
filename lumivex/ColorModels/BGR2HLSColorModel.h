#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/ColorModels/ConversionColorModel.h"
#include "lumivex/LumivexExport.h"

// BGR to HLS; 8-bit hue is halved to 0..180.
class LUMIVEX_EXPORT BGR2HLSColorModel : public ConversionColorModel
{
    INSTANCE_COUNTED

public:
    BGR2HLSColorModel();
    ~BGR2HLSColorModel() override;
};
