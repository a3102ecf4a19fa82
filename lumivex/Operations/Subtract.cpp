#include "lumivex/Operations/Subtract.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/core.hpp>

Subtract::Subtract() : ImageOperationUnit(UNIT_CONSTRUCT_STRING), result(new ImgOpenCV) {}

Subtract::~Subtract() = default;

ImgOpenCV* Subtract::calculate(ImgOpenCV* input1, ImgOpenCV* input2)
{
    if (!inputsValid(input2, "input2", input1, "input1", SameRowsColsChannelsType)) {
        return nullptr;
    }
    cv::Mat temporary;
    cv::subtract(*input1->getDataConst(), *input2->getDataConst(), temporary, cv::noArray(), -1);
    return publish(result.get(), temporary);
}
