/*
 * Keeps a unit's latest status and message: each setStatusMessage() overwrites both, and reset()
 * clears them but keeps the name.
 */
#include "lumivex/Base/Unit.h"

Unit::Unit(QString name) : status(UnitStatusOk), name(name) {}

Unit::~Unit() = default;

int Unit::getStatus() const
{
    return status;
}

QString Unit::getStatusMessage() const
{
    return statusMessage;
}

void Unit::reset()
{
    status = UnitStatusOk;
    statusMessage = QString();
}

void Unit::setStatusMessage(int code, QString text)
{
    statusMessage = name + ": " + text;
    status = code;
}
