#pragma once

#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/core/mat.hpp>

class Unit;

// What the two resizing units share: the interpolation codes they accept and
// the one OpenCV call, which never throws past them.
namespace Rescaling
{
// The codes of nearest, bilinear, bicubic, area and Lanczos interpolation.
LUMIVEX_EXPORT bool knownInterpolation(int code);
LUMIVEX_EXPORT QString unknownInterpolation(int code);

// cv::resize of `source` into `scaled` with the size (or, when it is 0 x 0,
// the factors) and the interpolation code. False, with status 1 on the unit
// in the form of the input checks, when OpenCV refuses the input.
LUMIVEX_EXPORT bool resize(Unit& unit, const QString& imageName, const cv::Mat& source, cv::Mat& scaled,
                           cv::Size size, double scaleX, double scaleY, int interpolation);
}
