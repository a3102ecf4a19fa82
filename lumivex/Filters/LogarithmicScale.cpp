#include "lumivex/Filters/LogarithmicScale.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/core.hpp>

LogarithmicScale::LogarithmicScale() : InPlaceFilter(UNIT_CONSTRUCT_STRING) {}

LogarithmicScale::~LogarithmicScale() = default;

void LogarithmicScale::checkInput(ImageValidator& validator)
{
    validator.oneChannel();
}

QString LogarithmicScale::describeOperation() const
{
    // OpenCV takes only 32-bit and 64-bit floating point here.
    return "logarithm";
}

InPlaceFilter::WriteBack LogarithmicScale::writeBack() const
{
    return WriteBack::OwnBuffer;
}

cv::Mat LogarithmicScale::filter(ImgOpenCV* input)
{
    cv::Mat logarithms;
    cv::add(*input->getDataConst(), cv::Scalar(1), logarithms);
    cv::log(logarithms, logarithms);
    double max = 0;
    cv::minMaxLoc(logarithms, nullptr, &max);
    // When every logarithm is 0 (every pixel 0) there is nothing to divide
    // by: they stay 0 instead of becoming 0 * inf, which is NaN.
    if (max != 0) {
        logarithms *= 1 / max;
    }
    return logarithms;
}
