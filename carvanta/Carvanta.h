#pragma once

#include "carvanta/CarvantaExport.h"

// Marker class named after the library; it also scopes the application's
// status codes (Carvanta::Status, defined with the result records).
class CARVANTA_EXPORT Carvanta
{
public:
    Carvanta();

    struct Status;
};
