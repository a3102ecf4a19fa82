#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QIODevice>
#include <QtGlobal>

// What an image file declares about itself, read before it is decoded, so
// that a reader can refuse an image too large to decode. PNG headers are
// read by libpng, JPEG headers by libjpeg, TIFF headers by libtiff and WebP
// headers by libwebp (see PngDecoder, JpegDecoder, TiffDecoder and
// WebpDecoder), BMP and PBM/PGM/PPM headers by Qt's image reader, Sun
// raster, PAM, PFM and Radiance HDR headers by small readers of our own
// and OpenEXR headers by OpenEXR (SunRasterHeader, PamHeader, PfmHeader,
// RadianceHeader, ExrHeader); no other format is known here. Nothing is
// decoded. The image is read from the start of a device (a file, or bytes
// in memory), which must be seekable.
class LUMIVEX_EXPORT ImageHeader
{
    INSTANCE_COUNTED

public:
    // The text headers of PBM/PGM/PPM, PAM, PFM and Radiance HDR files take
    // a few lines; OpenCV reads any length of them byte by byte, so a longer
    // one is refused.
    static constexpr qint64 maxTextHeaderBytes = 64 * 1024;

    // The header of the encoded image on the device; false when none of the
    // readers knows the format or the header is broken.
    static bool read(QIODevice& input, ImageHeader& header);

    // Sets an image of width x height that counts its pixels and heldBytes
    // more against a decode limit (what its decoder holds or unpacks beside
    // the 8-bit result); false, with header untouched, when a size is below
    // 1 or beyond what an int holds.
    static bool declare(ImageHeader& header, qint64 width, qint64 height, qint64 heldBytes);

    int width = 0;
    int height = 0;
    // The pixels the image counts against a decode limit: width x height,
    // and more where its decoder costs more than its pixels (see the
    // readers and decoders).
    qint64 chargedPixels = 0;
};
