#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QIODevice>
#include <QSize>
#include <QtGlobal>

#include <opencv2/core/mat.hpp>

// PNG files decoded through libpng in one pass, straight from the file.
// OpenCV's own PNG decoder unpacks every compressed text and profile chunk
// it meets, before the image data or after it, so a few megabytes of such
// chunks cost gigabytes and minutes; here every chunk the pixels do not
// need is skipped unread. The transforms are those OpenCV's decoder applies
// for a colour read (16 bits cut to 8, alpha dropped, palette and grey
// expanded, BGR order, interlacing undone), so the pixels are OpenCV's.
class LUMIVEX_EXPORT PngDecoder
{
    INSTANCE_COUNTED

public:
    // Whether the device's first bytes are the PNG signature; reads nothing.
    static bool isPng(QIODevice& input);
    // The size the PNG from the device's start declares and the pixels it
    // counts against a decode limit: width x height, twice that for an
    // interlaced PNG, whose seven passes libpng takes row by row and spreads
    // over the image (half as long again as a plain one of 16-bit RGBA);
    // false when it is no PNG or its header is broken.
    static bool readHeader(QIODevice& input, QSize& size, qint64& chargedPixels);
    // The PNG from the device's start as an 8-bit three-channel BGR image and
    // true. False, with image empty, when it is no PNG or is broken (as
    // OpenCV's decoder would fail), when its header counts more than
    // maxPixels pixels (nothing is decoded then), and when the PNG would
    // reach past byte maxBytes of the device (a file that grows meanwhile).
    static bool decode(QIODevice& input, qint64 maxPixels, qint64 maxBytes, cv::Mat& image);
};
