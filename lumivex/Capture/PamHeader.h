#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QIODevice>

class ImageHeader;

// The text header of a PAM file (P7), read line by line as OpenCV's decoder
// reads it. Only grey (DEPTH 1) and colour (DEPTH 3) files of 1 to 16 bits
// are taken: OpenCV 4.6 converts only the first half or quarter of every
// row of a PAM with two or four channels to colour and leaves the rest of
// the image unset, and reads past its row buffer for a tuple type that does
// not match the depth. Such a file is as large as its pixels: one that ends
// before its last row is refused here, before OpenCV would make the whole
// image for it. It costs no more than its pixels.
class LUMIVEX_EXPORT PamHeader
{
    INSTANCE_COUNTED

public:
    // The header of the PAM file from the device's start; false when it is
    // none, when OpenCV would not decode it or would decode it wrongly, when
    // the header takes more than ImageHeader::maxTextHeaderBytes, or when the
    // file is too short for its rows.
    static bool read(QIODevice& input, ImageHeader& header);
};
