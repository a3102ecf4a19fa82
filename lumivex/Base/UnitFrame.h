#pragma once

#include "lumivex/Base/Unit.h"
#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

#include <QString>

// The one getUnit of every unit: Unit first, then the operation interfaces,
// which all share iUnitController as a virtual base, so a unit of several
// interfaces answers one getUnit with its Unit part. UnitFrame<> serves the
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
