#pragma once

#include <QString>

#include <gtest/gtest.h>

#include <opencv2/core/mat.hpp>

class iUnaryOperation;
struct RefusedInput;

// Runs of the units that change the image they are given.
namespace InPlace
{
// The pixels the unit leaves in an image made of `input`; the unit must end
// without a failure.
cv::Mat filtered(iUnaryOperation& filter, const cv::Mat& input);
// The unit refuses the row's input without throwing: status 1, the message
// unitName + ": " + the row's message, and the image as it was.
testing::AssertionResult refuses(iUnaryOperation& filter, const RefusedInput& row, const QString& unitName);
}
