#include "lumivex/Operations/ArraysMax.h"

#include <opencv2/core.hpp>

ArraysMax::ArraysMax() : ImageOperationUnit(UNIT_CONSTRUCT_STRING) {}

ArraysMax::~ArraysMax() = default;

ImgOpenCV* ArraysMax::calculate(ImgOpenCV* input1, ImgOpenCV* input2)
{
    // The type check keeps OpenCV from throwing on inputs of different depth.
    if (!inputsValid(input2, "input2", input1, "input1", SameRowsColsChannelsType)) {
        return nullptr;
    }
    cv::Mat temporary;
    cv::max(*input1->getDataConst(), *input2->getDataConst(), temporary);
    return publish(&result, temporary);
}
