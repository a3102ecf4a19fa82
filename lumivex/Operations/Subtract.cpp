/*
 * Subtracts the second matrix from the first, without a mask; depth -1 keeps the inputs' depth, so
 * 8-bit 10 - 20 gives 0.
 */
#include "lumivex/Operations/Subtract.h"

#include <opencv2/core.hpp>

Subtract::Subtract() : ElementWiseOperation(UNIT_CONSTRUCT_STRING, {SecondInputFirst, SameRowsColsChannelsType}) {}

Subtract::~Subtract() = default;

void Subtract::combine(const cv::Mat& input1, const cv::Mat& input2, cv::Mat& combined)
{
    cv::subtract(input1, input2, combined, cv::noArray(), -1);
}
