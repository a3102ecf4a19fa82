#pragma once

#include "carvanta/CarvantaExport.h"

// One measured point of an image result, in full-image coordinates. A point
// that was never set reads as not found: (-1, -1) with confidence 0.
struct CARVANTA_EXPORT RecognizedPoint
{
    double x = -1.0;
    double y = -1.0;
    int confidence = 0;
};
