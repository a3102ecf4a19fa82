#include "lumivex/Filters/Threshold.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/imgproc.hpp>

namespace
{
const int lastOpenCVType = 99;
}

Threshold::Threshold(int threshold, int maxVal, Threshold::ThresholdType type)
    : InPlaceFilter(UNIT_CONSTRUCT_STRING), threshold(threshold), maxVal(maxVal), thresholdType(type)
{
}

Threshold::~Threshold() = default;

int Threshold::getThreshold() const
{
    return threshold;
}

void Threshold::setThreshold(int threshold)
{
    this->threshold = threshold;
}

int Threshold::getMaxVal() const
{
    return maxVal;
}

void Threshold::setMaxVal(int maxVal)
{
    this->maxVal = maxVal;
}

Threshold::ThresholdType Threshold::getThresholdType() const
{
    return thresholdType;
}

void Threshold::setThresholdType(Threshold::ThresholdType type)
{
    thresholdType = type;
}

bool Threshold::isOpenCVType() const
{
    return thresholdType <= lastOpenCVType;
}

bool Threshold::readsGreyLevels() const
{
    return thresholdType >= HistogramBinary && thresholdType <= HistogramToZeroInv;
}

void Threshold::checkInput(ImageValidator& validator)
{
    validator.oneChannel();
    // The histogram modes read each pixel as an 8-bit grey level, which only
    // 8-bit images hold.
    if (readsGreyLevels()) {
        validator.hasType(CV_8UC1);
    }
}

QString Threshold::describeOperation() const
{
    return "threshold type " + QString::number(thresholdType);
}

cv::Mat Threshold::filter(ImgOpenCV* input)
{
    if (!isOpenCVType()) {
        return histogramFilter(input);
    }
    cv::Mat src = input->getDataConst()->clone();
    cv::Mat dst;
    cv::threshold(src, dst, static_cast<double>(threshold), static_cast<double>(maxVal), thresholdType);
    return dst;
}

cv::Mat Threshold::histogramFilter(ImgOpenCV* input) const
{
    const cv::Mat& src = *input->getDataConst();
    return cv::Mat::zeros(src.rows, src.cols, CV_8UC1);
}
