#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QString>
#include <QtGlobal>

class Unit;

// The range check of one coordinate against an image's size, with the
// message text that the cutting and drawing units share. Values come as 64
// bits so that a corner summed from a position and a size cannot overflow.
class LUMIVEX_EXPORT CoordinateCheck
{
    INSTANCE_COUNTED

public:
    // True when 0 <= value <= highest; otherwise status 1 on the unit with
    // prefix + value + ") coords out of range (0 - " + limit + ")".
    static bool inRange(Unit& unit, const QString& prefix, qint64 value, qint64 highest, int limit);
};
