#pragma once

#include "stagewell/StagewellExport.h"

// Marker class named after the library.
class STAGEWELL_EXPORT Stagewell
{
public:
    Stagewell();
};
