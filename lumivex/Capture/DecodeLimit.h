#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QtGlobal>

// The largest image the readers decode, one setting for the whole process:
// a few bytes of header can ask a decoder for gigabytes, so the header is
// read first and an image beyond the limit is refused like an unreadable
// file. Any thread may read or change it at any time.
class LUMIVEX_EXPORT DecodeLimit
{
    INSTANCE_COUNTED

public:
    // 32 Mi pixels (8192 x 4096), which holds an 8K photograph (7680 x 4320):
    // one Recognize call on a file just inside it stays under 400 MB of peak
    // resident memory and, on an otherwise idle machine, 5 s.
    static constexpr qint64 defaultMaxPixels = qint64(1) << 25;
    // A file may hold 8 bytes for each pixel of the limit, the most a pixel
    // needs stored without compression (16 bits in four channels), 1 byte
    // for every 128 pixels for the framing of blocks and chunks, and 2 MiB
    // for headers, row framing and metadata: the largest file an image inside
    // the limit needs (about 271 MB under the default).
    static constexpr qint64 fileBytesPerPixel = 8;
    static constexpr qint64 fileFramingShare = 128;
    static constexpr qint64 fileAllowance = qint64(2) << 20;

    // Sets the limit and returns the previous one; a value below 1 leaves
    // the limit as it is, so setMaxPixels(0) only reads it.
    static qint64 setMaxPixels(qint64 pixels);
    static qint64 maxPixels();
    // The largest file a reader reads under the current limit.
    static qint64 maxFileBytes();
};
