/*
 * Adds a rectangle's size to its origin: 30 x 40 at (10, 20) gives (40, 60).
 */
#include "carvanta/CoreModels/BorderCorrectorBottom.h"

BorderCorrectorBottom::BorderCorrectorBottom() : BorderCorrector(UNIT_CONSTRUCT_STRING) {}

BorderCorrectorBottom::~BorderCorrectorBottom() = default;

cv::Point_<int> BorderCorrectorBottom::cornerOf(const cv::Rect_<int>& rect) const
{
    return {rect.x + rect.width, rect.y + rect.height};
}
