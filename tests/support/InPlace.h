#pragma once

#include <opencv2/core/mat.hpp>

class iUnaryOperation;

// Runs of the units that change the image they are given.
namespace InPlace
{
// The pixels the unit leaves in an image made of `input`; the unit must end
// without a failure.
cv::Mat filtered(iUnaryOperation& filter, const cv::Mat& input);
}
