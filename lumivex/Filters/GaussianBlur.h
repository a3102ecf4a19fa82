#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/InPlaceFilter.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

// Gaussian smoothing in place, of any image. Both kernel sides must be
// positive and odd; a sigma of 0 is derived from its kernel side.
class LUMIVEX_EXPORT GaussianBlur : public InPlaceFilter
{
    INSTANCE_COUNTED

public:
    GaussianBlur(cv::Size kernelSize, double sigmaX, double sigmaY);
    ~GaussianBlur() override;

protected:
    cv::Mat filter(ImgOpenCV* input) override;
    QString describeOperation() const override;

private:
    cv::Size kernelSize;
    double sigmaX;
    double sigmaY;
};
