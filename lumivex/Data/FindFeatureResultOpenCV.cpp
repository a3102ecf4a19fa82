/*
 * Stores three borrowed pointers and returns them unchecked, so the objects behind them must
 * outlive every use made through this record. Setting a pointer again just overwrites it and
 * leaves the earlier object alone.
 */
#include "lumivex/Data/FindFeatureResultOpenCV.h"

// Each getter returns null until its setter has been called.
FindFeatureResultOpenCV::FindFeatureResultOpenCV()
    : templateFeatures(nullptr), imageFeatures(nullptr), matchPoints(nullptr)
{
}

FindFeatureResultOpenCV::~FindFeatureResultOpenCV() = default;

void FindFeatureResultOpenCV::setTemplateFeatures(FeaturesOpenCV* templateFeatures)
{
    this->templateFeatures = templateFeatures;
}

void FindFeatureResultOpenCV::setImageFeatures(FeaturesOpenCV* imageFeatures)
{
    this->imageFeatures = imageFeatures;
}

void FindFeatureResultOpenCV::setMatchPoints(MatchOpenCV* matchPoints)
{
    this->matchPoints = matchPoints;
}

FeaturesOpenCV* FindFeatureResultOpenCV::getTemplateFeatures()
{
    return templateFeatures;
}

FeaturesOpenCV* FindFeatureResultOpenCV::getImageFeatures()
{
    return imageFeatures;
}

MatchOpenCV* FindFeatureResultOpenCV::getMatchPoints()
{
    return matchPoints;
}
