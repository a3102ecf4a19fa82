#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QIODevice>

class ImageHeader;

// The text header of a PFM file (PF colour, Pf grey), read as OpenCV's
// decoder reads it: width, height and scale, each ended by one space or
// line break. OpenCV holds the whole image in 32-bit floats before it
// converts it to 8 bits, and a colour image twice (its swap of red and blue
// makes a copy): the image counts one pixel more for every byte of them.
// Such a file is as large as its pixels: one that ends before its last row
// is refused here, before OpenCV would make the whole image for it.
class LUMIVEX_EXPORT PfmHeader
{
    INSTANCE_COUNTED

public:
    // The header of the PFM file from the device's start; false when it is
    // none, when OpenCV would not decode it, or when the file is too short
    // for its rows.
    static bool read(QIODevice& input, ImageHeader& header);
};
