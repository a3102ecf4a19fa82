#pragma once

#include "carvanta/Carvanta.h"

// Status of one image: whether it can be measured, and what the overlay
// lacked. The values travel to the host unchanged.
struct CARVANTA_EXPORT Carvanta::Status
{
    enum Code : int
    {
        StatusOk = 1,
        StatusWrongSize = -1,
        StatusLabelMismatch = -2,
        StatusIdMissing = 10,
        StatusWeightMissing = 11
    };
};
