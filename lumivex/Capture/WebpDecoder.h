#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QIODevice>
#include <QSize>
#include <QtGlobal>

#include <opencv2/core/mat.hpp>

// WebP files decoded through libwebp's incremental decoder from the device,
// with the options OpenCV's decoder uses, so the pixels are OpenCV's. A
// lossy image without alpha is fed in blocks and its stream is never held
// whole; libwebp keeps the whole stream of a lossless image, and of a lossy
// one with alpha, until the last row (and copies it again on every block
// given to it), so those are read up to the end of their image data at
// once. Animations are refused, as OpenCV refuses them, and so is a file of
// more than maxChunksBeforeImage chunks or maxBytesBeforeImage bytes before
// its image data, which libwebp would walk through again on every block.
class LUMIVEX_EXPORT WebpDecoder
{
    INSTANCE_COUNTED

public:
    // An extended WebP has its header chunk, a colour profile and the alpha
    // chunk before its image data.
    static constexpr int maxChunksBeforeImage = 64;
    static constexpr qint64 maxBytesBeforeImage = qint64(1) << 20;
    // libwebp's lossy decoder spends about as long on a byte of its stream
    // as other decoders spend on four pixels.
    static constexpr qint64 lossyPixelsPerByte = 4;
    // libwebp's lossless decoder holds the whole image at 4 bytes a pixel.
    static constexpr qint64 losslessBytesPerPixel = 4;

    // Whether the device's first bytes are those of a WebP; reads nothing.
    static bool isWebp(QIODevice& input);
    // The size the WebP from the device's start declares and the pixels it
    // counts against a decode limit: width x height, and for a lossy image
    // lossyPixelsPerByte more for every byte of its image data, for a
    // lossless one one more for every 3 bytes (the bytes of a decoded pixel)
    // of its decoder's whole image and of the stream it holds. False when it
    // is no WebP, its header or chunks are broken, or it is animated.
    static bool readHeader(QIODevice& input, QSize& size, qint64& chargedPixels);
    // The WebP from the device's start as an 8-bit three-channel BGR image
    // and true. False, with image empty, where readHeader is false, when it
    // counts more than maxPixels (nothing is decoded then), when it is
    // broken or ends before its image does, and when it would read past
    // byte maxBytes of the device.
    static bool decode(QIODevice& input, qint64 maxPixels, qint64 maxBytes, cv::Mat& image);
};
