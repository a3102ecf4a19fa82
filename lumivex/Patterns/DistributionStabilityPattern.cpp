/*
 * Carries what was learnt about one reference colour from DistributionStability::setPattern to
 * getSimilarity, which needs the same band and channels to make the new percentage comparable. The
 * setters check nothing and store what they are given.
 */
#include "lumivex/Patterns/DistributionStabilityPattern.h"

#include <utility>

// The channel flags start empty, which adoptEntry would pad to three unchosen channels.
DistributionStabilityPattern::DistributionStabilityPattern()
    : color(0, 0, 0, 0), threshold(0, 0, 0, 0), distribution(0.0)
{
}

DistributionStabilityPattern::~DistributionStabilityPattern() = default;

void DistributionStabilityPattern::setColor(cv::Scalar color)
{
    this->color = color;
}

cv::Scalar DistributionStabilityPattern::getColor()
{
    return color;
}

void DistributionStabilityPattern::setThreshold(cv::Scalar threshold)
{
    this->threshold = threshold;
}

cv::Scalar DistributionStabilityPattern::getThreshold()
{
    return threshold;
}

void DistributionStabilityPattern::setChOI(std::vector<bool> chOI)
{
    this->chOI = std::move(chOI);
}

std::vector<bool> DistributionStabilityPattern::getChOI()
{
    return chOI;
}

void DistributionStabilityPattern::setDistribution(double distribution)
{
    this->distribution = distribution;
}

double DistributionStabilityPattern::getDistribution()
{
    return distribution;
}
