#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QIODevice>
#include <QtGlobal>

class ImageHeader;

// The header of an OpenEXR file, read by OpenEXR's core library, which
// checks every attribute against the file's size. OpenCV decodes through
// OpenEXR's C++ library, which takes a multi-part file's every header and
// chunk table (of parts OpenCV never reads), takes every attribute into
// memory as it comes, unpacks every channel of a chunk to read three, holds
// a table of every chunk of every level of a tiled file and a whole row of
// tiles: only single-part, flat files with a header of at most
// maxHeaderBytes in at most maxAttributes attributes are taken, and the
// image counts one pixel more for every byte its chunks unpack to (about
// 8 ns of unpacking each), every byte of a row of tiles and chunkPixels for
// every chunk (up to 50 us of work each, for a DWAA chunk of 32 rows).
class LUMIVEX_EXPORT ExrHeader
{
    INSTANCE_COUNTED

public:
    static constexpr qint64 maxHeaderBytes = qint64(16) << 20;
    static constexpr int maxAttributes = 1000;
    static constexpr qint64 chunkPixels = 4096;

    // The header of the OpenEXR file from the device's start; false when it
    // is none, when it is broken, deep or of several parts, or when it takes
    // more bytes or attributes than allowed.
    static bool read(QIODevice& input, ImageHeader& header);
};
