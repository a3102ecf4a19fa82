#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Black images for tests of the contour searches, and the outline a search
// gives of their one white region.
namespace BinaryImage
{
// 8-bit, one channel, every pixel 0.
cv::Mat blank(int rows, int cols);
// The largest outer contour of the image, every boundary pixel kept; the
// image itself is left as it is.
std::vector<cv::Point> outlineOf(const cv::Mat& image);
}
