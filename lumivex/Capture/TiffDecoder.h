#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QIODevice>
#include <QSize>
#include <QtGlobal>

#include <opencv2/core/mat.hpp>

// TIFF files decoded through libtiff from the device itself, first page
// only, as OpenCV reads them. OpenCV asks libtiff for each strip or tile as
// 32-bit RGBA and holds a whole strip or tile decoded at once, three times
// over, however large its header says it is; here libtiff's own conversion
// to RGBA runs row by row on strips read row by row, or on one strip or
// tile at a time, so the pixels are OpenCV's while what is held stays
// within what the header was charged for. The first directory may have no
// more than maxDirectoryEntries entries and read no more than
// maxDirectoryBytes, and only the usual compressions are decoded (none,
// CCITT, LZW, JPEG, Deflate, PackBits): the others decode far slower per
// byte.
class LUMIVEX_EXPORT TiffDecoder
{
    INSTANCE_COUNTED

public:
    // libtiff reads the whole first directory, every tag's data included,
    // before anything can be checked, and takes in tags it does not know in
    // a time that grows with the square of their number (a third of a
    // second for 4000). A directory needs a few dozen entries and a few
    // kilobytes, the tables of an image of millions of strips a few
    // megabytes.
    static constexpr qint64 maxDirectoryEntries = 1024;
    static constexpr qint64 maxDirectoryBytes = qint64(16) << 20;
    // Each strip or tile costs a read and a restart of its decoder, as much
    // time as this many pixels; four times as much for libjpeg, which also
    // spends twice the time on a pixel (counted twice), and libtiff's
    // conversion of CIE L*a*b* four times (counted four times).
    static constexpr qint64 pixelsPerStrile = 256;
    static constexpr qint64 jpegStrileFactor = 4;
    static constexpr qint64 jpegPixelFactor = 2;
    static constexpr qint64 labPixelFactor = 4;
    // What libtiff holds of one strip or tile at once (its packed bytes, and
    // its decoded bytes where it is not read row by row) counts one pixel
    // for every 8 bytes beyond this: about what a pixel costs a Recognize
    // call that decodes it.
    static constexpr qint64 heldBytesAllowance = qint64(16) << 20;

    // Whether the device's first bytes are those of a TIFF or BigTIFF;
    // reads nothing.
    static bool isTiff(QIODevice& input);
    // The size the first page of the TIFF from the device's start declares
    // (upright) and the pixels it counts against a decode limit: every pixel
    // of its strips or tiles (or one for every 8 bytes they decode to where
    // that is more) by the factors above, pixelsPerStrile for each strip or
    // tile, and the bytes held beyond heldBytesAllowance. False when it is
    // no TIFF, its header is broken, or it is of a kind that is not decoded.
    static bool readHeader(QIODevice& input, QSize& size, qint64& chargedPixels);
    // The first page of the TIFF from the device's start as an 8-bit
    // three-channel BGR image and true. False, with image empty, where
    // readHeader is false, when it counts more than maxPixels (nothing is
    // decoded then), when a strip or tile fails to decode (OpenCV fills it
    // in), and when it would read past byte maxBytes of the device.
    static bool decode(QIODevice& input, qint64 maxPixels, qint64 maxBytes, cv::Mat& image);
};
