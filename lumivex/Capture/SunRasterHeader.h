#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QIODevice>

class ImageHeader;

// The 32-byte header of a Sun raster file, read as OpenCV's decoder reads
// it, which knows only uncompressed files (types 0 and 1) of 1, 8, 24 or 32
// bits a pixel, with an optional palette for up to 8 bits. Such a file is
// as large as its pixels: one that ends before its last row is refused
// here, before OpenCV would make the whole image for it. It costs no more
// than its pixels.
class LUMIVEX_EXPORT SunRasterHeader
{
    INSTANCE_COUNTED

public:
    // The header of the Sun raster file from the device's start; false when
    // it is none, when OpenCV would not decode it, or when the file is too
    // short for its rows.
    static bool read(QIODevice& input, ImageHeader& header);
};
