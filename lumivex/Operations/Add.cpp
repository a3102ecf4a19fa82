#include "lumivex/Operations/Add.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/core.hpp>

Add::Add(double weight1, double weight2)
    : ImageOperationUnit(UNIT_CONSTRUCT_STRING), result(new ImgOpenCV), weight1(weight1), weight2(weight2)
{
}

Add::~Add() = default;

ImgOpenCV* Add::calculate(ImgOpenCV* input1, ImgOpenCV* input2)
{
    return addWeightedImages(input1, weight1, input2, weight2);
}

// Both sums check the types too, which keeps OpenCV from throwing on inputs
// of different depth.
ImgOpenCV* Add::addWeightedImages(ImgOpenCV* input1, double weight1, ImgOpenCV* input2, double weight2)
{
    if (!inputsValid(input1, "input1", input2, "input2", SameRowsColsChannelsType)) {
        return nullptr;
    }
    cv::Mat temporary;
    cv::addWeighted(*input1->getDataConst(), weight1, *input2->getDataConst(), weight2, 0.0, temporary, -1);
    return publish(result.get(), temporary);
}

ImgOpenCV* Add::addImages(ImgOpenCV* input1, ImgOpenCV* input2)
{
    if (!inputValid(input1, "input1") ||
        !inputAgrees(input2, "input2", input1, "comparingImg", SameRowsColsChannelsType)) {
        return nullptr;
    }
    cv::Mat temporary;
    cv::add(*input1->getDataConst(), *input2->getDataConst(), temporary, cv::noArray(), -1);
    return publish(result.get(), temporary);
}
