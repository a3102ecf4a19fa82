#pragma once

#include "lumivex/Base/InstanceCounting.h"

#include <QtGlobal>

// An analysis of a large image frees hundreds of megabytes. glibc keeps in
// its heap much of what it freed there (after large frees it raises the
// size from which it maps blocks of their own, and the heap top it keeps
// with it), while the next decode's large buffers are mapped beside that:
// the peaks of the runs of an image, of images and of calls would add up.
// Given back after each such run, and after each call, a run's peak is
// its own.
class FreedMemory
{
    INSTANCE_COUNTED

public:
    // Images from this size on (5 Mi pixels, ten times the typical image)
    // leave enough behind a run to be given back.
    static constexpr qint64 largeImagePixels = qint64(5) << 20;

    // Returns the free pages of the process's heaps to the system: a few
    // tenths of a millisecond.
    static void giveBack();
};
