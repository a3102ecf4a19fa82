#include "lumivex/Operations/AbsSubtract.h"

#include <opencv2/core.hpp>

// The type check keeps OpenCV from throwing on inputs of different depth.
AbsSubtract::AbsSubtract()
    : ElementWiseOperation(UNIT_CONSTRUCT_STRING, {SecondInputFirst, SameRowsColsChannelsType})
{
}

AbsSubtract::~AbsSubtract() = default;

void AbsSubtract::combine(const cv::Mat& input1, const cv::Mat& input2, cv::Mat& combined)
{
    cv::absdiff(input1, input2, combined);
}
