#pragma once

#include "lumivex/Capture/DecodeLimit.h"

#include <QtGlobal>

// Sets the decode limit for one test and gives back the one before.
class ScopedDecodeLimit
{
public:
    explicit ScopedDecodeLimit(qint64 pixels) : previous(DecodeLimit::setMaxPixels(pixels)) {}
    ~ScopedDecodeLimit() { DecodeLimit::setMaxPixels(previous); }
    ScopedDecodeLimit(const ScopedDecodeLimit&) = delete;
    ScopedDecodeLimit& operator=(const ScopedDecodeLimit&) = delete;

private:
    qint64 previous;
};
