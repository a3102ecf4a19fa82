#pragma once

#include <opencv2/core/mat.hpp>

// Pixel comparisons for image tests, over every channel.
namespace PixelCompare
{
// Same size, same type and every value equal.
bool samePixels(const cv::Mat& a, const cv::Mat& b);
// The largest absolute difference of two images of one size and type.
double largestDifference(const cv::Mat& a, const cv::Mat& b);
}
