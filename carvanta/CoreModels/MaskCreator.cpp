/*
 * Paints the area white on a fresh black matrix and puts that into the owned result image, whose
 * pointer stays the unit's. Both arguments are dereferenced and must not be null.
 */
#include "carvanta/CoreModels/MaskCreator.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/imgproc.hpp>

MaskCreator::MaskCreator() : UnitFrame(UNIT_CONSTRUCT_STRING) {}

MaskCreator::~MaskCreator() = default;

ImgOpenCV* MaskCreator::calculate(ImgOpenCV* image, cv::Rect_<int>* area)
{
    const cv::Mat* source = image->getDataConst();
    cv::Mat mask = cv::Mat::zeros(source->rows, source->cols, CV_8UC1);
    cv::rectangle(mask, *area, cv::Scalar(255, 255, 255, 0), cv::FILLED, cv::LINE_8, 0);
    result->setImg(mask);
    return result.get();
}
