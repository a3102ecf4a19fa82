#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/InPlaceFilter.h"
#include "lumivex/LumivexExport.h"

// Thresholds a one-channel image in place. Types below 100 are OpenCV's;
// 101 to 104 keep or blank each pixel by how common its grey level is: the
// bar of the level in a 256-high histogram chart against the threshold.
class LUMIVEX_EXPORT Threshold : public InPlaceFilter
{
    INSTANCE_COUNTED

public:
    enum ThresholdType : int
    {
        Binary = 0,
        BinaryInv = 1,
        Trunc = 2,
        ToZero = 3,
        ToZeroInv = 4,
        Otsu = 8,
        HistogramBinary = 101,
        HistogramBinaryInv = 102,
        HistogramToZero = 103,
        HistogramToZeroInv = 104
    };

    Threshold(int threshold, int maxVal, Threshold::ThresholdType type);
    ~Threshold() override;

    int getThreshold() const;
    void setThreshold(int threshold);
    int getMaxVal() const;
    void setMaxVal(int maxVal);
    Threshold::ThresholdType getThresholdType() const;
    void setThresholdType(Threshold::ThresholdType type);

protected:
    void checkInput(ImageValidator& validator) override;
    cv::Mat filter(ImgOpenCV* input) override;
    QString describeOperation() const override;

private:
    bool isOpenCVType() const;
    bool readsGreyLevels() const;
    cv::Mat histogramFilter(ImgOpenCV* input) const;

    int threshold;
    int maxVal;
    Threshold::ThresholdType thresholdType;
};
