#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

// The bar heights of a plain histogram chart, read directly by grey level.
class LUMIVEX_EXPORT HistogramRepresentation
{
    INSTANCE_COUNTED

public:
    static constexpr int levels = 256;

    HistogramRepresentation();
    virtual ~HistogramRepresentation();

    // Entry i: the height in pixels of the bar of grey level i, 0 to 256.
    int values[levels];
};
