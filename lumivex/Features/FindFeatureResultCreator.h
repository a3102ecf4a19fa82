#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Data/FindFeatureResultOpenCV.h"
#include "lumivex/Interfaces/iTernaryOperationG.h"
#include "lumivex/LumivexExport.h"

class FeaturesOpenCV;
class MatchOpenCV;

// Gathers a template's key points, an image's key points and their matches
// into one record of its own, the same from call to call, which points at
// the three as they come (NULL included). It never fails.
class LUMIVEX_EXPORT FindFeatureResultCreator
    : public UnitFrame<iTernaryOperationG<FeaturesOpenCV, FeaturesOpenCV, MatchOpenCV, FindFeatureResultOpenCV>>
{
    INSTANCE_COUNTED

public:
    FindFeatureResultCreator();
    ~FindFeatureResultCreator() override;

    FindFeatureResultOpenCV* calculate(FeaturesOpenCV* templateFeatures, FeaturesOpenCV* imageFeatures,
                                       MatchOpenCV* matches) override;

private:
    OwnedResult<FindFeatureResultOpenCV> findResult;
};
