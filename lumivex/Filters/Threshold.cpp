/*
 * Thresholds an image either by pixel value, through OpenCV, or by how frequent each grey level
 * is. checkInput() states what the image must be, and filter() then picks the path from the type
 * number. histogramFilter() looks up the bar of each pixel's level and compares that with the
 * threshold, not the level itself. The settings are read on each run, so a setter takes effect
 * from the next one.
 */
#include "lumivex/Filters/Threshold.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/Histogram.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/imgproc.hpp>

namespace
{
// Type numbers up to this one are passed to cv::threshold; larger ones go to histogramFilter().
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
    // With Otsu, OpenCV works out the level from the image and ignores the given threshold.
    cv::threshold(src, dst, static_cast<double>(threshold), static_cast<double>(maxVal), thresholdType);
    return dst;
}

cv::Mat Threshold::histogramFilter(ImgOpenCV* input) const
{
    const cv::Mat& src = *input->getDataConst();
    cv::Mat dst = cv::Mat::zeros(src.rows, src.cols, CV_8UC1);
    // 100 and the types above 104 give the all-zero image; only the four
    // modes need the bars.
    if (!readsGreyLevels()) {
        return dst;
    }
    // The bars are indexed by pixel value, which is why checkInput() insists on 8-bit pixels for
    // these modes.
    const HistogramRepresentation bars = Histogram::getRepresentation(input, nullptr);
    for (int r = 0; r < src.rows; ++r) {
        const uchar* in = src.ptr<uchar>(r);
        uchar* out = dst.ptr<uchar>(r);
        for (int c = 0; c < src.cols; ++c) {
            const uchar v = in[c];
            const int bar = bars.values[v];
            // With threshold 50, a pixel of level 12 whose bar is 80 gives 255, 0, 12 and 0 in the
            // order of the cases. Both comparisons are strict, so a bar of exactly 50 gives 0 in
            // all four. maxVal plays no part here.
            switch (thresholdType) {
            case HistogramBinary:
                out[c] = bar > threshold ? 255 : 0;
                break;
            case HistogramBinaryInv:
                out[c] = bar < threshold ? 255 : 0;
                break;
            case HistogramToZero:
                out[c] = bar > threshold ? v : 0;
                break;
            default: // HistogramToZeroInv
                out[c] = bar < threshold ? v : 0;
                break;
            }
        }
    }
    return dst;
}
