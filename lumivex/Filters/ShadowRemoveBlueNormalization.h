#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/ShadowRemoval.h"
#include "lumivex/LumivexExport.h"

// Green and red relative to blue (255 where they equal it, at most 255, 0
// where blue is 0), and blue replaced by the mean of the three channels.
class LUMIVEX_EXPORT ShadowRemoveBlueNormalization : public ShadowRemoval
{
    INSTANCE_COUNTED

public:
    ShadowRemoveBlueNormalization();
    ~ShadowRemoveBlueNormalization() override;

protected:
    cv::Vec3b normalise(int blue, int green, int red) const override;
};
