#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/ElementWiseOperation.h"

// The weighted sum input1 * weight1 + input2 * weight2, saturated to the
// element type. The result image belongs to the unit and is the same object
// on every call.
class LUMIVEX_EXPORT Add : public ElementWiseOperation
{
    INSTANCE_COUNTED

public:
    Add(double weight1, double weight2);
    ~Add() override;

    // calculate is addWeightedImages with the weights given to the constructor.
    ImgOpenCV* addWeightedImages(ImgOpenCV* input1, double weight1, ImgOpenCV* input2, double weight2);
    // The plain saturating sum; its mismatch messages call input1 "comparingImg".
    ImgOpenCV* addImages(ImgOpenCV* input1, ImgOpenCV* input2);

protected:
    void combine(const cv::Mat& input1, const cv::Mat& input2, cv::Mat& combined) override;

private:
    double weight1;
    double weight2;
};
