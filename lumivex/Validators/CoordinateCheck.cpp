/*
 * Tests a coordinate against an inclusive range; the bound tested and the limit printed are
 * separate arguments, so they may differ.
 */
#include "lumivex/Validators/CoordinateCheck.h"

#include "lumivex/Base/Unit.h"

bool CoordinateCheck::inRange(Unit& unit, const QString& prefix, qint64 value, qint64 highest, int limit)
{
    if (value >= 0 && value <= highest) {
        return true;
    }
    unit.setStatusMessage(UnitStatusError, prefix + QString::number(value) + ") coords out of range (0 - " +
                                               QString::number(limit) + ")");
    return false;
}
