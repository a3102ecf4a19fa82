#include "lumivex/Operations/Divide.h"

#include <opencv2/core.hpp>

Divide::Divide() : ElementWiseOperation(UNIT_CONSTRUCT_STRING, {FirstInputFirst, SameRowsColsChannels}) {}

Divide::~Divide() = default;

void Divide::combine(const cv::Mat& input1, const cv::Mat& input2, cv::Mat& combined)
{
    cv::Mat dividend;
    cv::Mat divisor;
    input1.convertTo(dividend, CV_32F, 1.0, 0.0);
    input2.convertTo(divisor, CV_32F, 1.0, 0.0);
    cv::divide(dividend, divisor, combined, 1.0, -1);
    // OpenCV 4 gives inf or NaN where a float divisor is 0; the quotient there is 0.
    combined.setTo(0, divisor == 0);
}
