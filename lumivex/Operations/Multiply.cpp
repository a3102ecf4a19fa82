#include "lumivex/Operations/Multiply.h"

#include <opencv2/core.hpp>

// OpenCV throws on inputs of different channel count, and on inputs of
// different depth unless a result depth is given (a negative dtype keeps the
// inputs' depth).
Multiply::Multiply(double scale, int dtype)
    : ElementWiseOperation(UNIT_CONSTRUCT_STRING,
                           {SecondInputFirst, dtype < 0 ? SameRowsColsChannelsType : SameRowsColsChannels}),
      scale(scale), dtype(dtype)
{
}

Multiply::~Multiply() = default;

ImgOpenCV* Multiply::multiplyImages(ImgOpenCV* input1, ImgOpenCV* input2)
{
    return ElementWiseOperation::calculate(input1, input2);
}

void Multiply::combine(const cv::Mat& input1, const cv::Mat& input2, cv::Mat& combined)
{
    cv::multiply(input1, input2, combined, scale, dtype);
}
