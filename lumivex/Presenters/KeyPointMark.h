#pragma once

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

// The mark both key-point presenters draw: a circle of radius 2 around the
// key point's position rounded to the nearest pixel (halves to even).
namespace KeyPointMark
{
void draw(cv::Mat& canvas, const cv::KeyPoint& keyPoint, const cv::Scalar_<double>& colour);
}
