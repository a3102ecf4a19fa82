#pragma once

#include "lumivex/LumivexExport.h"

// Marker class named after the library.
class LUMIVEX_EXPORT Lumivex
{
public:
    Lumivex();
};
