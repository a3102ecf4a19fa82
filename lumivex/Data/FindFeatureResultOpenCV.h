#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

class FeaturesOpenCV;
class MatchOpenCV;

// Ties a template's key points, an image's key points and their matches
// together for presentation. It only points at them: each stays with the
// unit that made it, and deleting the record deletes none of them.
class LUMIVEX_EXPORT FindFeatureResultOpenCV
{
    INSTANCE_COUNTED

public:
    FindFeatureResultOpenCV();
    virtual ~FindFeatureResultOpenCV();

    void setTemplateFeatures(FeaturesOpenCV* templateFeatures);
    void setImageFeatures(FeaturesOpenCV* imageFeatures);
    void setMatchPoints(MatchOpenCV* matchPoints);
    FeaturesOpenCV* getTemplateFeatures();
    FeaturesOpenCV* getImageFeatures();
    MatchOpenCV* getMatchPoints();

private:
    FeaturesOpenCV* templateFeatures;
    FeaturesOpenCV* imageFeatures;
    MatchOpenCV* matchPoints;
};
