#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/ElementWiseOperation.h"

// The larger of the two elements, element by element. The result image is a
// member of the unit and the same object on every call.
class LUMIVEX_EXPORT ArraysMax : public ElementWiseOperation
{
    INSTANCE_COUNTED

public:
    ArraysMax();
    ~ArraysMax() override;

protected:
    void combine(const cv::Mat& input1, const cv::Mat& input2, cv::Mat& combined) override;

private:
    // Held by value, so not counted (see OwnedResult).
    ImgOpenCV result;
};
