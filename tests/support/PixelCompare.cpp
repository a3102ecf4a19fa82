#include "support/PixelCompare.h"

#include <opencv2/core.hpp>

bool PixelCompare::samePixels(const cv::Mat& a, const cv::Mat& b)
{
    if (a.size() != b.size() || a.type() != b.type()) {
        return false;
    }
    if (a.empty()) {
        return true;
    }
    // The comparison yields a mask with the source's channels, while countNonZero takes a single
    // channel, hence the reshape.
    const cv::Mat difference = a != b;
    return cv::countNonZero(difference.reshape(1)) == 0;
}

double PixelCompare::largestDifference(const cv::Mat& a, const cv::Mat& b)
{
    return cv::norm(a, b, cv::NORM_INF);
}
