#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QIODevice>
#include <QSize>
#include <QtGlobal>

#include <opencv2/core/mat.hpp>

// JPEG files decoded through libjpeg in one pass, straight from the file,
// with libjpeg set as OpenCV's decoder sets it for a colour read, so the
// pixels are OpenCV's. A JPEG stored in several scans (a progressive JPEG)
// is decoded scan by scan over the whole image and keeps the coefficients of
// the whole image meanwhile: it counts more pixels than it has against a
// decode limit, and its scans are counted as they come.
class LUMIVEX_EXPORT JpegDecoder
{
    INSTANCE_COUNTED

public:
    // A JPEG in several scans may have 2 + 8 scans per colour component (the
    // usual progressive JPEG has 2 + 4 per component at most).
    static constexpr int scansPerComponent = 8;
    // libjpeg takes marker after marker, however many there are: millions
    // of empty markers cost seconds. The tables and metadata of a JPEG take
    // a few megabytes at most; a JPEG of more bytes than this among its
    // markers (as they are read in blocks) is refused.
    static constexpr qint64 maxMarkerBytes = qint64(16) << 20;
    // libjpeg's Huffman decoding takes its time by the byte of coded data:
    // a JPEG in one scan counts one pixel more for every 3 bytes of its
    // file beyond one a pixel, which a photograph's rarely reach. Its
    // arithmetic decoding takes about 25 times as long a byte: such a JPEG
    // counts 10 pixels more for every byte of its file.
    static constexpr qint64 codedBytesPerPixel = 3;
    static constexpr qint64 pixelsPerArithmeticByte = 10;

    // Whether the device's first bytes are those of a JPEG; reads nothing.
    static bool isJpeg(QIODevice& input);
    // The size the JPEG from the device's start declares and the pixels it
    // counts against a decode limit: width x height; for a JPEG in several
    // scans one more for every byte of the coefficients its decoder keeps
    // (two a sample) and for every byte of the device, which holds the
    // scans; for one in a single scan one more for every codedBytesPerPixel
    // bytes of the device beyond one a pixel, and its pixels once more when
    // it has four components (CMYK or YCCK, four blocks a pixel and a
    // conversion of their own); and for an arithmetic-coded one
    // pixelsPerArithmeticByte more for every byte of the device. False when
    // it is no JPEG or its header is broken.
    static bool readHeader(QIODevice& input, QSize& size, qint64& chargedPixels);
    // The JPEG from the device's start as an 8-bit three-channel BGR image
    // and true. False, with image empty, when it is no JPEG or is broken,
    // when it ends before its end (OpenCV makes up the missing pixels), when
    // it counts more than maxPixels (nothing is decoded then), when it has
    // more scans or marker bytes than allowed, and when it would reach past
    // byte maxBytes of the device (a file that grows meanwhile).
    static bool decode(QIODevice& input, qint64 maxPixels, qint64 maxBytes, cv::Mat& image);
};
