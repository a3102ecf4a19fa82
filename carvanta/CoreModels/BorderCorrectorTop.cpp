/*
 * Returns a rectangle's origin whatever its size: 30 x 40 at (10, 20) gives (10, 20).
 */
#include "carvanta/CoreModels/BorderCorrectorTop.h"

BorderCorrectorTop::BorderCorrectorTop() : BorderCorrector(UNIT_CONSTRUCT_STRING) {}

BorderCorrectorTop::~BorderCorrectorTop() = default;

cv::Point_<int> BorderCorrectorTop::cornerOf(const cv::Rect_<int>& rect) const
{
    return {rect.x, rect.y};
}
