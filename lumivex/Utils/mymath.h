#pragma once

#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

// Small numeric routines of the point finders.
namespace mymath
{
// Halves go away from zero. A value past the int range is held at the
// range's end, INT_MIN or INT_MAX, and NaN gives INT_MIN: as a pixel
// position all of them lie outside any image.
LUMIVEX_EXPORT int round(double x);
// The distance of two points, truncated towards zero.
LUMIVEX_EXPORT int vectorLength(cv::Point a, cv::Point b);
// The angle at b from the side b-a to the side b-c, in degrees from 0 to 360.
LUMIVEX_EXPORT double calcAngle(cv::Point a, cv::Point b, cv::Point c);
}
