#pragma once

#include "lumivex/LumivexExport.h"

class Unit;

// Root of every operation interface: reaches the implementing unit.
class LUMIVEX_EXPORT iUnitController
{
public:
    virtual ~iUnitController() = default;
    virtual Unit* getUnit() = 0;
};
