#include "lumivex/Operations/Divide.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/core.hpp>

Divide::Divide() : ImageOperationUnit(UNIT_CONSTRUCT_STRING), result(new ImgOpenCV) {}

Divide::~Divide() = default;

ImgOpenCV* Divide::calculate(ImgOpenCV* input1, ImgOpenCV* input2)
{
    if (!inputsValid(input1, "input1", input2, "input2", SameRowsColsChannels)) {
        return nullptr;
    }
    cv::Mat dividend;
    cv::Mat divisor;
    input1->getDataConst()->convertTo(dividend, CV_32F, 1.0, 0.0);
    input2->getDataConst()->convertTo(divisor, CV_32F, 1.0, 0.0);
    cv::Mat temporary;
    cv::divide(dividend, divisor, temporary, 1.0, -1);
    // OpenCV 4 gives inf or NaN where a float divisor is 0; the quotient there is 0.
    temporary.setTo(0, divisor == 0);
    return publish(result.get(), temporary);
}
