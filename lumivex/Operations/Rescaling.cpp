/*
 * Checks interpolation codes and runs cv::resize inside OpenCVGuard, which ties a failure to the
 * given unit and image name.
 */
#include "lumivex/Operations/Rescaling.h"

#include "lumivex/Base/OpenCVGuard.h"

#include <opencv2/imgproc.hpp>

bool Rescaling::knownInterpolation(int code)
{
    // The accepted codes run without a gap from 0 to 4, so two comparisons are enough.
    return code >= cv::INTER_NEAREST && code <= cv::INTER_LANCZOS4;
}

QString Rescaling::unknownInterpolation(int code)
{
    return "Unknown interpolation type " + QString::number(code);
}

bool Rescaling::resize(Unit& unit, const QString& imageName, const cv::Mat& source, cv::Mat& scaled, cv::Size size,
                       double scaleX, double scaleY, int interpolation)
{
    return OpenCVGuard::run(unit, imageName, source, "cv::resize",
                            [&] { cv::resize(source, scaled, size, scaleX, scaleY, interpolation); });
}
