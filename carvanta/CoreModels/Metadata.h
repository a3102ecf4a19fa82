#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/InstanceCounting.h"

// The identifier and weight of an image overlay; -1 when not read.
struct CARVANTA_EXPORT Metadata
{
    INSTANCE_COUNTED

    int id;
    int weight;
};
