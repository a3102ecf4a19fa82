#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/InPlaceFilter.h"
#include "lumivex/LumivexExport.h"

// Replaces every value v of a one-channel floating-point image by ln|v + 1|
// divided by the largest of these logarithms, in the image's own pixels,
// which hosts' older headers onto them see.
class LUMIVEX_EXPORT LogarithmicScale : public InPlaceFilter
{
    INSTANCE_COUNTED

public:
    LogarithmicScale();
    ~LogarithmicScale() override;

protected:
    void checkInput(ImageValidator& validator) override;
    cv::Mat filter(ImgOpenCV* input) override;
    QString describeOperation() const override;
    WriteBack writeBack() const override;
};
