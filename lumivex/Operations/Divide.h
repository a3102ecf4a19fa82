#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/ElementWiseOperation.h"

// input1 / input2 element by element as 32-bit floats, 0 where the divisor is 0.
// The result image belongs to the unit and is the same object on every call.
class LUMIVEX_EXPORT Divide : public ElementWiseOperation
{
    INSTANCE_COUNTED

public:
    Divide();
    ~Divide() override;

protected:
    void combine(const cv::Mat& input1, const cv::Mat& input2, cv::Mat& combined) override;
};
