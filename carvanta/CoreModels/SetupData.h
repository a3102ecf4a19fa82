#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/InstanceCounting.h"

// The four setting values of an image overlay, in overlay order.
class CARVANTA_EXPORT SetupData
{
    INSTANCE_COUNTED

public:
    virtual ~SetupData();

    double value1;
    double value2;
    double value3;
    double value4;
};
