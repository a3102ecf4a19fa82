#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/ElementWiseOperation.h"

// |input1 - input2| element by element, saturated to the element type.
// The result image belongs to the unit and is the same object on every call.
class LUMIVEX_EXPORT AbsSubtract : public ElementWiseOperation
{
    INSTANCE_COUNTED

public:
    AbsSubtract();
    ~AbsSubtract() override;

protected:
    void combine(const cv::Mat& input1, const cv::Mat& input2, cv::Mat& combined) override;
};
