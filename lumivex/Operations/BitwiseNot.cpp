/*
 * Inverts into a temporary matrix and publishes it only on success, so refused input stays
 * unchanged. An 8-bit 12 becomes 243.
 */
#include "lumivex/Operations/BitwiseNot.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/core.hpp>

BitwiseNot::BitwiseNot() : ImageOperationUnit(UNIT_CONSTRUCT_STRING) {}

BitwiseNot::~BitwiseNot() = default;

void BitwiseNot::calculate(ImgOpenCV* image)
{
    if (!inputValid(image, "input image")) {
        return;
    }
    cv::Mat temporary;
    cv::bitwise_not(*image->getDataConst(), temporary, cv::noArray());
    publish(image, temporary);
}
