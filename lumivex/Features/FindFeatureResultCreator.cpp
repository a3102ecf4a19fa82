/*
 * Hands three given objects to one owned record and returns it; each call replaces all three
 * entries, so a record returned earlier shows the new ones too.
 */
#include "lumivex/Features/FindFeatureResultCreator.h"

FindFeatureResultCreator::FindFeatureResultCreator() : UnitFrame(UNIT_CONSTRUCT_STRING) {}

FindFeatureResultCreator::~FindFeatureResultCreator() = default;

FindFeatureResultOpenCV* FindFeatureResultCreator::calculate(FeaturesOpenCV* templateFeatures,
                                                             FeaturesOpenCV* imageFeatures, MatchOpenCV* matches)
{
    findResult->setTemplateFeatures(templateFeatures);
    findResult->setImageFeatures(imageFeatures);
    findResult->setMatchPoints(matches);
    return findResult.get();
}
