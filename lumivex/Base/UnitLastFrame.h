#pragma once

#include "lumivex/Base/Unit.h"
#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

#include <QString>

// The unit frame of the units whose operation interfaces come first and
// their Unit part last: the same one getUnit as UnitFrame, with the bases in
// that order.
template <class... Interfaces>
class LUMIVEX_EXPORT UnitLastFrame : public virtual iUnitController, public Interfaces..., public Unit
{
public:
    Unit* getUnit() override { return this; }

protected:
    UnitLastFrame() = default;
    explicit UnitLastFrame(QString name) : Unit(name) {}
};
