#include "lumivex/Operations/ArraysMax.h"

#include <opencv2/core.hpp>

// The type check keeps OpenCV from throwing on inputs of different depth.
ArraysMax::ArraysMax()
    : ElementWiseOperation(UNIT_CONSTRUCT_STRING, {SecondInputFirst, SameRowsColsChannelsType}, result)
{
}

ArraysMax::~ArraysMax() = default;

void ArraysMax::combine(const cv::Mat& input1, const cv::Mat& input2, cv::Mat& combined)
{
    cv::max(input1, input2, combined);
}
