#include "lumivex/Filters/AvgStdScale.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/core.hpp>

AvgStdScale::AvgStdScale(double stdScale) : InPlaceFilter(UNIT_CONSTRUCT_STRING), stdScale(stdScale) {}

AvgStdScale::~AvgStdScale() = default;

void AvgStdScale::checkInput(ImageValidator& validator)
{
    validator.oneChannel();
}

QString AvgStdScale::refusal(const cv::Mat&) const
{
    // Tested at every call, not when the unit is made.
    return stdScale <= 0 ? "New std scale is less or equal to zero." : QString();
}

QString AvgStdScale::describeOperation() const
{
    return "mean and deviation scaling";
}

InPlaceFilter::WriteBack AvgStdScale::writeBack() const
{
    return WriteBack::OwnBufferThenNew;
}

cv::Mat AvgStdScale::filter(ImgOpenCV* input)
{
    const cv::Mat& src = *input->getDataConst();
    cv::Scalar mean;
    cv::Scalar deviation;
    cv::meanStdDev(src, mean, deviation);
    const double sd = deviation[0];
    // Equal pixels all sit at the window's lower end, 0; dividing by their
    // spread of 0 would give NaN in floating point.
    if (sd == 0) {
        return cv::Mat::zeros(src.size(), src.type());
    }
    cv::Mat scaled;
    cv::subtract(src, cv::Scalar(mean[0] - stdScale * sd), scaled);
    cv::divide(scaled, cv::Scalar(2 * stdScale * sd), scaled);
    cv::multiply(scaled, cv::Scalar(255), scaled);
    return scaled;
}
