#pragma once

#include <opencv2/core/mat.hpp>

#include <vector>

// The filled white contour drawing of the measuring units: line type 8, no
// hierarchy, every level, no offset.
namespace ContourDrawing
{
// An empty contour draws nothing; OpenCV would refuse it by throwing.
void fillContour(cv::Mat& image, const std::vector<cv::Point>& contour);
}
