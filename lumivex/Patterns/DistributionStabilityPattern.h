#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Patterns/PatternData.h"

#include <opencv2/core/types.hpp>

#include <vector>

// One reference colour of a distribution-stability pattern: the colour, the
// half width of its band per channel, the channels it was learnt on and the
// learnt percentage of pixels inside the band.
class LUMIVEX_EXPORT DistributionStabilityPattern : public PatternData
{
    INSTANCE_COUNTED

public:
    DistributionStabilityPattern();
    ~DistributionStabilityPattern() override;

    void setColor(cv::Scalar color);
    cv::Scalar getColor();
    void setThreshold(cv::Scalar threshold);
    cv::Scalar getThreshold();
    void setChOI(std::vector<bool> chOI);
    std::vector<bool> getChOI();
    void setDistribution(double distribution);
    double getDistribution();

private:
    cv::Scalar color;
    cv::Scalar threshold;
    std::vector<bool> chOI;
    double distribution;
};
