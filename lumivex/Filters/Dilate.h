#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/MorphologyFilter.h"
#include "lumivex/LumivexExport.h"

// Morphological dilation in place of a one-channel image; outside the image
// counts as neutral.
class LUMIVEX_EXPORT Dilate : public MorphologyFilter
{
    INSTANCE_COUNTED

public:
    using DilateElement = MorphologyFilter::Element;

    Dilate(Dilate::DilateElement shape, int size, int iterations, cv::Point anchor);
    Dilate(cv::Mat kernel, int iterations, cv::Point anchor);
    ~Dilate() override;
};
