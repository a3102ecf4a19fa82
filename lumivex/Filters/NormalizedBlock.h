#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iUnaryOperation.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

// Normalised box filter in place, of any image and whatever the unit's
// status: it checks nothing that it could run on.
class LUMIVEX_EXPORT NormalizedBlock : public UnitFrame<iUnaryOperation>
{
    INSTANCE_COUNTED

public:
    NormalizedBlock(cv::Size kernelSize, cv::Point anchor);
    ~NormalizedBlock() override;

    // A missing or empty image, or one that the filter refuses, is left as
    // it was and reported in the validator's words.
    void calculate(ImgOpenCV* input) override;

private:
    cv::Size kernelSize;
    cv::Point anchor;
};
