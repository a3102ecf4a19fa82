/*
 * Abstract interface through which callers query, set and reset a status; it holds no data itself.
 */
#pragma once

#include "lumivex/LumivexExport.h"

#include <QString>

// The status face of every unit.
class LUMIVEX_EXPORT iUnit
{
public:
    virtual ~iUnit() = default;
    virtual int getStatus() const = 0;
    virtual QString getStatusMessage() const = 0;
    virtual void reset() = 0;
    virtual void setStatusMessage(int code, QString text) = 0;
};
