#pragma once

#include <opencv2/core.hpp>

#include <vector>

// Linear filters written out in doubles, as references for the tests of
// the units that call OpenCV's filters. The border is OpenCV's default:
// reflection about the edge pixel, which is not repeated.
namespace NaiveFilter
{
// The position inside 0 .. n - 1 that index i reads under that border.
int reflect101(int i, int n);
// kx along each row, then ky along each column, with the kernels' elements
// ax and ay on the pixel; the result in the source's type, every channel
// filtered on its own.
cv::Mat separable(const cv::Mat& src, const std::vector<double>& kx, const std::vector<double>& ky, int ax, int ay);
// The mean over a box of the size; an anchor of (-1, -1) is its centre.
cv::Mat box(const cv::Mat& src, cv::Size size, cv::Point anchor);
}
