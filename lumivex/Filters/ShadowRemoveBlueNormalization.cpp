#include "lumivex/Filters/ShadowRemoveBlueNormalization.h"

#include <algorithm>

namespace
{
// value / blue of the 255 range, truncated; saturated, and 0 for no blue.
uchar relativeToBlue(int value, int blue)
{
    return blue == 0 ? 0 : static_cast<uchar>(std::min(255, value * 255 / blue));
}
}

ShadowRemoveBlueNormalization::ShadowRemoveBlueNormalization() : ShadowRemoval(UNIT_CONSTRUCT_STRING) {}

ShadowRemoveBlueNormalization::~ShadowRemoveBlueNormalization() = default;

// The shares in whole numbers: the same values as in fractions of 255, but
// truncated without rounding noise.
cv::Vec3b ShadowRemoveBlueNormalization::normalise(int blue, int green, int red) const
{
    return cv::Vec3b(static_cast<uchar>((blue + green + red) / 3), relativeToBlue(green, blue),
                     relativeToBlue(red, blue));
}
