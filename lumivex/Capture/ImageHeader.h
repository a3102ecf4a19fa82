#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QIODevice>
#include <QtGlobal>

// What an image file declares about itself, read before it is decoded, so
// that a reader can refuse an image too large to decode. PNG headers are
// read by libpng, JPEG headers by libjpeg, TIFF headers by libtiff and WebP
// headers by libwebp (see PngDecoder, JpegDecoder, TiffDecoder and
// WebpDecoder), BMP and PBM/PGM/PPM headers by Qt's image reader; no other
// format is known here. Nothing is decoded. The image is read from the start
// of a device (a file, or bytes in memory), which must be seekable.
class LUMIVEX_EXPORT ImageHeader
{
    INSTANCE_COUNTED

public:
    // The header of the encoded image on the device; false when none of the
    // readers knows the format or the header is broken.
    static bool read(QIODevice& input, ImageHeader& header);

    int width = 0;
    int height = 0;
    // The pixels the image counts against a decode limit: width x height,
    // and more for a JPEG stored in several scans, a TIFF and a WebP (see
    // JpegDecoder, TiffDecoder and WebpDecoder).
    qint64 chargedPixels = 0;
};
