#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitLastFrame.h"
#include "lumivex/Data/MatchOpenCV.h"
#include "lumivex/Interfaces/iBinaryOperationG.h"
#include "lumivex/Interfaces/iUnaryOperationG.h"
#include "lumivex/LumivexExport.h"

// Keeps the matches whose distance is strictly below a threshold, in their
// order, in one result object of its own; the given matches stay as they
// are. It never fails and sets no status.
class LUMIVEX_EXPORT MatchOpenCVFilter
    : public UnitLastFrame<iUnaryOperationG<MatchOpenCV, MatchOpenCV>,
                           iBinaryOperationG<MatchOpenCV, double, MatchOpenCV>>
{
    INSTANCE_COUNTED

public:
    MatchOpenCVFilter();
    explicit MatchOpenCVFilter(double threshold);
    ~MatchOpenCVFilter() override;

    // With the threshold given at construction.
    MatchOpenCV* calculate(MatchOpenCV* match) override;
    // With this call's threshold. No matches, or none given, keep nothing;
    // so does a missing or NaN threshold.
    MatchOpenCV* calculate(MatchOpenCV* match, double* threshold) override;

private:
    double threshold;
    OwnedResult<MatchOpenCV> filtered;
};
