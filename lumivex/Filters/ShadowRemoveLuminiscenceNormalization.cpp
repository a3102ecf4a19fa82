#include "lumivex/Filters/ShadowRemoveLuminiscenceNormalization.h"

#include <algorithm>

ShadowRemoveLuminiscenceNormalization::ShadowRemoveLuminiscenceNormalization()
    : ShadowRemoval(UNIT_CONSTRUCT_STRING)
{
}

ShadowRemoveLuminiscenceNormalization::~ShadowRemoveLuminiscenceNormalization() = default;

// value * 0.3 / ((largest + smallest) / 2 / 255) is value * 153 over the sum
// of the largest and smallest channel: in whole numbers it truncates
// without rounding noise. The channel never exceeds the largest, so the
// value never exceeds 153.
cv::Vec3b ShadowRemoveLuminiscenceNormalization::normalise(int blue, int green, int red) const
{
    const int sum = std::max({blue, green, red}) + std::min({blue, green, red});
    if (sum == 0) {
        return cv::Vec3b(0, 0, 0);
    }
    return cv::Vec3b(static_cast<uchar>(blue * 153 / sum), static_cast<uchar>(green * 153 / sum),
                     static_cast<uchar>(red * 153 / sum));
}
