#pragma once

#include "lumivex/Base/Unit.h"
#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

#include <QString>

// A unit joined with the operation interfaces through which its callers
// reach it: Unit first, the interfaces after it, and the one getUnit that
// all of them share, answering the Unit part. Every operation interface
// derives from iUnitController as a virtual base, so a unit of several
// interfaces still has one getUnit. UnitFrame<>, with no interface, is for
// frames whose units name their interfaces themselves.
template <class... Interfaces>
class LUMIVEX_EXPORT UnitFrame : public Unit, public virtual iUnitController, public Interfaces...
{
public:
    Unit* getUnit() override { return this; }

protected:
    UnitFrame() = default;
    explicit UnitFrame(QString name) : Unit(name) {}
};
