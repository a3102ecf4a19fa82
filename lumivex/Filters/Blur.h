#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/InPlaceFilter.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

// Normalised box filter in place, of one-channel images. An anchor of
// (-1, -1) is the kernel centre.
class LUMIVEX_EXPORT Blur : public InPlaceFilter
{
    INSTANCE_COUNTED

public:
    Blur(cv::Size kernelSize, cv::Point anchor);
    ~Blur() override;

protected:
    void checkInput(ImageValidator& validator) override;
    cv::Mat filter(ImgOpenCV* input) override;
    QString describeOperation() const override;

private:
    cv::Size kernelSize;
    cv::Point anchor;
};
