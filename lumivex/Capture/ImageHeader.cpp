#include "lumivex/Capture/ImageHeader.h"

#include "lumivex/Capture/ExrHeader.h"
#include "lumivex/Capture/JpegDecoder.h"
#include "lumivex/Capture/PamHeader.h"
#include "lumivex/Capture/PfmHeader.h"
#include "lumivex/Capture/PngDecoder.h"
#include "lumivex/Capture/RadianceHeader.h"
#include "lumivex/Capture/SunRasterHeader.h"
#include "lumivex/Capture/TiffDecoder.h"
#include "lumivex/Capture/WebpDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QSize>

#include <limits>

namespace
{
// A header read by a codec library, with what the image counts against a
// limit: PNG by libpng (only the critical chunks before the image data, so
// compressed text costs nothing here), JPEG by libjpeg, TIFF by libtiff,
// WebP by libwebp.
using CountingHeaderReader = bool (*)(QIODevice& input, QSize& size, qint64& chargedPixels);

bool readCountedHeader(CountingHeaderReader reader, QIODevice& input, ImageHeader& header)
{
    QSize size;
    if (!reader(input, size, header.chargedPixels)) {
        return false;
    }
    header.width = size.width();
    header.height = size.height();
    return true;
}

bool readPngHeader(QIODevice& input, ImageHeader& header)
{
    return readCountedHeader(PngDecoder::readHeader, input, header);
}

bool readJpegHeader(QIODevice& input, ImageHeader& header)
{
    return readCountedHeader(JpegDecoder::readHeader, input, header);
}

bool readTiffHeader(QIODevice& input, ImageHeader& header)
{
    return readCountedHeader(TiffDecoder::readHeader, input, header);
}

bool readWebpHeader(QIODevice& input, ImageHeader& header)
{
    return readCountedHeader(WebpDecoder::readHeader, input, header);
}

// A reader of Qt's own, asked for its format only, so that no plugin is
// loaded and no other format is guessed from the content.
bool readQtHeader(QIODevice& input, const char* format, ImageHeader& header)
{
    if (!input.seek(0)) {
        return false;
    }
    QImageReader reader(&input, format);
    reader.setAutoDetectImageFormat(false);
    if (!reader.canRead()) {
        return false;
    }
    const QSize size = reader.size();
    if (!size.isValid()) {
        return false;
    }
    header.width = size.width();
    header.height = size.height();
    header.chargedPixels = qint64(header.width) * header.height;
    return true;
}

// A PBM/PGM/PPM header within the first bytes of a text header: Qt's reader
// reads a comment of any length there a character at a time, and OpenCV
// skips it again at every decode (seconds for a comment of hundreds of
// megabytes). The ASCII kinds are parsed a character at a time by OpenCV,
// comments among their numbers too: they count a pixel more for every byte
// of their file.
bool readPnmHeader(QIODevice& input, ImageHeader& header)
{
    if (!input.seek(0)) {
        return false;
    }
    // The signature Qt's reader knows them by, before the text is read.
    const QByteArray signature = input.peek(2);
    if (signature.size() < 2 || signature[0] != 'P' || signature[1] < '1' || signature[1] > '6') {
        return false;
    }
    QByteArray start = input.read(ImageHeader::maxTextHeaderBytes);
    QBuffer headerBytes(&start);
    if (!headerBytes.open(QIODevice::ReadOnly) || !readQtHeader(headerBytes, "ppm", header)) {
        return false;
    }
    if (signature[1] <= '3') {
        header.chargedPixels += input.size();
    }
    return true;
}
}

bool ImageHeader::read(QIODevice& input, ImageHeader& header)
{
    header = ImageHeader();
    // Each reader knows its format by the signature OpenCV knows it by, so
    // that OpenCV picks the decoder of the header that was checked.
    const bool known = readPngHeader(input, header) || readJpegHeader(input, header) || readTiffHeader(input, header) ||
                       readWebpHeader(input, header) || readQtHeader(input, "bmp", header) ||
                       readPnmHeader(input, header) ||
                       SunRasterHeader::read(input, header) || PamHeader::read(input, header) ||
                       PfmHeader::read(input, header) || RadianceHeader::read(input, header) ||
                       ExrHeader::read(input, header);
    if (!known || header.width <= 0 || header.height <= 0) {
        header = ImageHeader();
        return false;
    }
    return true;
}

bool ImageHeader::declare(ImageHeader& header, qint64 width, qint64 height, qint64 heldBytes)
{
    const qint64 largest = std::numeric_limits<int>::max();
    if (width < 1 || height < 1 || width > largest || height > largest || heldBytes < 0) {
        return false;
    }
    header.width = static_cast<int>(width);
    header.height = static_cast<int>(height);
    // Neither term overflows: width x height stays below 2^62.
    const qint64 pixels = width * height;
    const qint64 most = std::numeric_limits<qint64>::max();
    header.chargedPixels = heldBytes > most - pixels ? most : pixels + heldBytes;
    return true;
}
