#include "lumivex/Filters/SetBackgroundColor.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/core.hpp>

SetBackgroundColor::SetBackgroundColor(unsigned char color) : InPlaceFilter(UNIT_CONSTRUCT_STRING), color(color) {}

SetBackgroundColor::~SetBackgroundColor() = default;

QString SetBackgroundColor::describeOperation() const
{
    return "the fill";
}

cv::Mat SetBackgroundColor::filter(ImgOpenCV* input)
{
    const cv::Mat& src = *input->getDataConst();
    cv::Mat filled(src.size(), src.type());
    // Filled as one channel: OpenCV's scalar fill takes at most four channels.
    filled.reshape(1).setTo(cv::Scalar(color));
    return filled;
}
