#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/ElementWiseOperation.h"

// scale * input1 * input2 element by element, saturated to the result depth
// (dtype, or the inputs' depth for -1). The result image belongs to the unit
// and is the same object on every call.
class LUMIVEX_EXPORT Multiply : public ElementWiseOperation
{
    INSTANCE_COUNTED

public:
    Multiply(double scale, int dtype);
    ~Multiply() override;

    // calculate, unchanged.
    ImgOpenCV* multiplyImages(ImgOpenCV* input1, ImgOpenCV* input2);

protected:
    void combine(const cv::Mat& input1, const cv::Mat& input2, cv::Mat& combined) override;

private:
    double scale;
    int dtype;
};
