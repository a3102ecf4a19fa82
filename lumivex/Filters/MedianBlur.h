#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/InPlaceFilter.h"
#include "lumivex/LumivexExport.h"

// Median filter in place over a square aperture of odd side, 3 or more.
class LUMIVEX_EXPORT MedianBlur : public InPlaceFilter
{
    INSTANCE_COUNTED

public:
    explicit MedianBlur(int kernelSize);
    ~MedianBlur() override;

protected:
    cv::Mat filter(ImgOpenCV* input) override;
    QString describeOperation() const override;

private:
    int kernelSize;
};
