#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/MorphologyFilter.h"
#include "lumivex/LumivexExport.h"

// Morphological erosion in place of a one-channel image; outside the image
// counts as neutral.
class LUMIVEX_EXPORT Erode : public MorphologyFilter
{
    INSTANCE_COUNTED

public:
    using ErodeElement = MorphologyFilter::Element;

    Erode(Erode::ErodeElement shape, int size, int iterations, cv::Point anchor);
    Erode(cv::Mat kernel, int iterations, cv::Point anchor);
    ~Erode() override;
};
