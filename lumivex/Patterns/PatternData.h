#pragma once

#include "lumivex/Base/InstanceCounting.h"

// One learnt entry of a pattern: the limit up to which a measured difference
// still counts as similar, the latest difference and its verdict. Used only
// inside lumivex, so the class is not exported.
class PatternData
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
