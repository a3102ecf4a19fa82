#include "lumivex/Operations/Multiply.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/core.hpp>

Multiply::Multiply(double scale, int dtype)
    : ImageOperationUnit(UNIT_CONSTRUCT_STRING), result(new ImgOpenCV), scale(scale), dtype(dtype)
{
}

Multiply::~Multiply() = default;

ImgOpenCV* Multiply::calculate(ImgOpenCV* input1, ImgOpenCV* input2)
{
    return multiplyImages(input1, input2);
}

ImgOpenCV* Multiply::multiplyImages(ImgOpenCV* input1, ImgOpenCV* input2)
{
    // OpenCV throws on inputs of different channel count, and on inputs of
    // different depth unless a result depth is given (a negative dtype keeps
    // the inputs' depth).
    const Agreement agreement = dtype < 0 ? SameRowsColsChannelsType : SameRowsColsChannels;
    if (!inputsValid(input2, "input2", input1, "input1", agreement)) {
        return nullptr;
    }
    cv::Mat temporary;
    cv::multiply(*input1->getDataConst(), *input2->getDataConst(), temporary, scale, dtype);
    return publish(result.get(), temporary);
}
