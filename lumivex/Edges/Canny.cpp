#include "lumivex/Edges/Canny.h"

#include <opencv2/imgproc.hpp>

Canny::Canny() : EdgeDetector(UNIT_CONSTRUCT_STRING, "Canny", 50), ratio(3), apertureSize(3) {}

Canny::~Canny() = default;

QString Canny::describeOperation() const
{
    return "Canny edge detection";
}

cv::Mat Canny::detect(cv::Mat& work)
{
    // Any int is a valid threshold; the product is formed wide so that a
    // huge one cannot overflow.
    const double high = static_cast<double>(static_cast<long long>(threshold) * ratio);
    cv::Canny(work, work, static_cast<double>(threshold), high, apertureSize, false);
    return work;
}
