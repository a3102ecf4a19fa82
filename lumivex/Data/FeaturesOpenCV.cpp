/*
 * Copies key points both ways, so editing a returned vector changes nothing held here.
 */
#include "lumivex/Data/FeaturesOpenCV.h"

FeaturesOpenCV::FeaturesOpenCV() = default;

FeaturesOpenCV::~FeaturesOpenCV() = default;

std::vector<cv::KeyPoint> FeaturesOpenCV::getFeatures()
{
    return features;
}

void FeaturesOpenCV::setFeatures(std::vector<cv::KeyPoint> features)
{
    this->features = features;
}
