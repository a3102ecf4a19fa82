#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

// One learnt entry of a pattern: the limit up to which a measured difference
// still counts as similar, the latest difference and its verdict. Exported:
// it is the public base of the two exported records, whose users call its
// members.
class LUMIVEX_EXPORT PatternData
{
    INSTANCE_COUNTED

public:
    PatternData();
    virtual ~PatternData();

    void setLimit(double limit);
    double getLimit();
    double getSimilarity();
    bool isSimilar();
    // Similar when the limit is not below the value; NaN on either side is
    // never similar.
    void setSimilarity(double value);

private:
    double limit;
    double similarity;
    bool similar;
};
