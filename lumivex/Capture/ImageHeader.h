#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QIODevice>
#include <QtGlobal>

// What an image file declares about itself, read before it is decoded, so
// that a reader can refuse an image too large to decode. PNG headers are
// read by libpng and JPEG headers by libjpeg (the libraries OpenCV decodes
// them with), BMP and PBM/PGM/PPM headers by Qt's image reader; no other
// format is known here. Nothing is decoded except, for a JPEG stored in
// several scans, its scans (see scansWithin). The image is read from the
// start of a device (a file, or bytes in memory), which must be seekable.
class LUMIVEX_EXPORT ImageHeader
{
    INSTANCE_COUNTED

public:
    // The header of the encoded image on the device; false when none of the
    // readers knows the format or the header is broken.
    static bool read(QIODevice& input, ImageHeader& header);

    int width = 0;
    int height = 0;
    // The pixels the image counts against a decode limit: width x height.
    // A JPEG in several scans (a progressive JPEG) counts one pixel more for
    // every byte of the coefficients its decoder keeps of the whole image
    // (two a sample) and for every byte of its file, which is decoded scan
    // by scan over the whole image, here and again by OpenCV: a progressive
    // JPEG counts 3 to 10 times its pixels.
    qint64 chargedPixels = 0;
    // A JPEG in several scans: every scan runs over the whole image, so a
    // small file of many scans takes minutes to decode.
    bool multiScan = false;

    // Whether a JPEG in several scans has at most 2 + 8 per colour component
    // of them (the usual progressive JPEG has 2 + 4 per component at most).
    // Its scans are decoded up to that count to know; true at once for a
    // single-scan JPEG and for every other format.
    bool scansWithin(QIODevice& input) const;

private:
    int components = 0;
};
