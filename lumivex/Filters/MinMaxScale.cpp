#include "lumivex/Filters/MinMaxScale.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <QDebug>

#include <opencv2/core.hpp>

namespace
{
bool outsideByteRange(int value)
{
    return value < 0 || value > 255;
}
}

MinMaxScale::MinMaxScale(int newMin, int newMax)
    : InPlaceFilter(UNIT_CONSTRUCT_STRING), newMin(newMin), newMax(newMax)
{
    // Not refused for good: after reset() the pair is used as it stands, and
    // the final saturation keeps every result inside 0 to 255.
    if (outsideByteRange(newMin)) {
        setStatusMessage(UnitStatusError, "New minimum is out of interval <0, 255>.");
    } else if (outsideByteRange(newMax)) {
        setStatusMessage(UnitStatusError, "New maximum is out of interval <0, 255>.");
    } else if (newMin > newMax) {
        setStatusMessage(UnitStatusError, "New maximum is less than minimum.");
    }
}

MinMaxScale::~MinMaxScale() = default;

void MinMaxScale::checkInput(ImageValidator& validator)
{
    validator.oneChannel();
}

QString MinMaxScale::describeOperation() const
{
    return "minimum and maximum scaling";
}

InPlaceFilter::WriteBack MinMaxScale::writeBack() const
{
    // Only an 8-bit image can hold the 8-bit result in its own pixels; the
    // frame gives any other one a new buffer.
    return WriteBack::OwnBuffer;
}

cv::Mat MinMaxScale::filter(ImgOpenCV* input)
{
    const cv::Mat& src = *input->getDataConst();
    double min = 0;
    double max = 0;
    cv::minMaxLoc(src, &min, &max);
    // Category "default" and no source position: a plain trace line.
    QMessageLogger(nullptr, 0, nullptr).debug() << "min" << min << "max" << max;
    cv::Mat shares;
    cv::subtract(src, cv::Scalar(min), shares, cv::noArray(), CV_32F);
    // Equal pixels all take newMin: there is no range to divide by.
    if (max > min) {
        shares /= max - min;
    }
    cv::Mat result;
    shares.convertTo(result, CV_8U, static_cast<double>(newMax) - newMin, newMin);
    return result;
}
