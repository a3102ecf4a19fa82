#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

#include <vector>

// The key points found in one image, carried from a detector to the units
// that describe, match or draw them. Handed out and taken in by copy.
class LUMIVEX_EXPORT FeaturesOpenCV
{
    INSTANCE_COUNTED

public:
    FeaturesOpenCV();
    virtual ~FeaturesOpenCV();

    std::vector<cv::KeyPoint> getFeatures();
    void setFeatures(std::vector<cv::KeyPoint> features);

private:
    std::vector<cv::KeyPoint> features;
};
