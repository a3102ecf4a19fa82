#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/ShadowRemoval.h"
#include "lumivex/LumivexExport.h"

// Every channel divided by the pixel's lightness, the mean of its largest
// and smallest channel: 0.3 times the channel's 0..255 value over the
// lightness in 0..1, so a grey pixel becomes 76 and no channel exceeds 153.
// A black pixel stays black.
class LUMIVEX_EXPORT ShadowRemoveLuminiscenceNormalization : public ShadowRemoval
{
    INSTANCE_COUNTED

public:
    ShadowRemoveLuminiscenceNormalization();
    ~ShadowRemoveLuminiscenceNormalization() override;

protected:
    cv::Vec3b normalise(int blue, int green, int red) const override;
};
