#include "lumivex/Operations/AbsSubtract.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/core.hpp>

AbsSubtract::AbsSubtract() : ImageOperationUnit(UNIT_CONSTRUCT_STRING), result(new ImgOpenCV) {}

AbsSubtract::~AbsSubtract() = default;

ImgOpenCV* AbsSubtract::calculate(ImgOpenCV* input1, ImgOpenCV* input2)
{
    // The type check keeps OpenCV from throwing on inputs of different depth.
    if (!inputsValid(input2, "input2", input1, "input1", SameRowsColsChannelsType)) {
        return nullptr;
    }
    cv::Mat temporary;
    cv::absdiff(*input1->getDataConst(), *input2->getDataConst(), temporary);
    return publish(result.get(), temporary);
}
