#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QIODevice>

class ImageHeader;

// The text header of a Radiance HDR file (#?RADIANCE or #?RGBE), read line
// by line as OpenCV's decoder reads it, of the one orientation OpenCV knows
// (-Y height +X width), and then its run-length coded rows, walked through
// without decoding them. OpenCV's decoder leaves the file open when it fails
// (one open file lost for every broken file read): only a file it decodes
// to its end reaches it. OpenCV holds the whole image in 32-bit floats
// before it converts it to 8 bits: the image counts one pixel more for every
// byte of them.
class LUMIVEX_EXPORT RadianceHeader
{
    INSTANCE_COUNTED

public:
    // The header of the HDR file from the device's start; false when it is
    // none, when OpenCV would not decode it, when the header takes more than
    // ImageHeader::maxTextHeaderBytes, or when its rows are broken or end
    // before the last one.
    static bool read(QIODevice& input, ImageHeader& header);
};
