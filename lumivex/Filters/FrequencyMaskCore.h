#pragma once

#include "lumivex/Filters/InPlaceFilter.h"
#include "lumivex/LumivexExport.h"

#include <QString>

// The part DFTBlurCore and DFTEdgeCore share: a one-channel image is
// multiplied, in its own pixels, by a mask of the image's type that holds one
// value outside an ellipse around the image centre and another inside, with
// the edge blurred by a box as large as the semi-axes. The semi-axes are
// axisRatio of the width and the height, truncated.
class LUMIVEX_EXPORT FrequencyMaskCore : public InPlaceFilter
{
public:
    ~FrequencyMaskCore() override;

protected:
    FrequencyMaskCore(QString unitName, double axisRatio, double background, double inside);

    void checkInput(ImageValidator& validator) override;
    // Semi-axes below 1 pixel cannot be drawn or blurred, and those beyond
    // int cannot be given to OpenCV at all.
    QString refusal(const cv::Mat& checked) const override;
    cv::Mat filter(ImgOpenCV* input) override;
    QString describeOperation() const override;
    WriteBack writeBack() const override;

private:
    double semiAxis(int side) const;

    double axisRatio;
    double background;
    double inside;
};
