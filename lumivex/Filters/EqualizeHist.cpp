/*
 * Equalises the histogram into a new matrix, leaving the source pixels unchanged while it works.
 */
#include "lumivex/Filters/EqualizeHist.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/imgproc.hpp>

EqualizeHist::EqualizeHist() : InPlaceFilter(UNIT_CONSTRUCT_STRING) {}

EqualizeHist::~EqualizeHist() = default;

void EqualizeHist::checkInput(ImageValidator& validator)
{
    // cv::equalizeHist accepts only 8-bit one-channel input and throws on other types.
    validator.oneChannel().hasType(CV_8UC1);
}

QString EqualizeHist::describeOperation() const
{
    return "histogram equalisation";
}

cv::Mat EqualizeHist::filter(ImgOpenCV* input)
{
    cv::Mat dst;
    cv::equalizeHist(*input->getDataConst(), dst);
    return dst;
}
