#pragma once

#include "lumivex/Base/Unit.h"
#include "lumivex/LumivexExport.h"

#include <QString>

// A unit joined with the one operation interface through which its callers
// reach it: Unit first, the interface second, and getUnit answering the
// Unit part.
template <class Interface>
class LUMIVEX_EXPORT UnitFrame : public Unit, public Interface
{
public:
    Unit* getUnit() override { return this; }

protected:
    UnitFrame() = default;
    explicit UnitFrame(QString name) : Unit(name) {}
};
