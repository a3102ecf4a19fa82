// libFuzzer target: the PNG, JPEG, TIFF and WebP decoders and the header
// readers of the formats OpenCV decodes after them (BMP, PBM/PGM/PPM, Sun
// raster, PAM, PFM, Radiance HDR, OpenEXR) on any bytes, from memory, at
// thousands of inputs a second. The first byte chooses the decode limit (a
// small one, so that a header can lie above it). Whatever the bytes, nothing
// throws; a decode gives true with an 8-bit three-channel image of no more
// pixels than the limit, or false with an empty one; an image is as large as
// the header reader says the file declares (and counts no more than the
// limit); OpenCV decodes a file whose header is read inside the limit to an
// image of the declared size or to none, and an HDR file to one always (its
// decoder keeps the file open when it fails); and every InstanceCounter
// count is back afterwards.
#include "FuzzRule.h"

#include "lumivex/Capture/ImageHeader.h"
#include "lumivex/Capture/JpegDecoder.h"
#include "lumivex/Capture/PngDecoder.h"
#include "lumivex/Capture/TiffDecoder.h"
#include "lumivex/Capture/WebpDecoder.h"
#include "samples/CounterSnapshot.h"

#include <QBuffer>
#include <QByteArray>
#include <QSize>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <cstdint>

namespace
{
const char* const target = "DecoderFuzzer";

void checkDecoded(bool decoded, const cv::Mat& image, qint64 maxPixels, const QSize& declared)
{
    if (!decoded) {
        FuzzRule::check(image.empty(), target, "a failed decode leaves an image");
        return;
    }
    FuzzRule::check(image.type() == CV_8UC3 && !image.empty(), target, "a decode gives no 8-bit BGR image");
    FuzzRule::check(qint64(image.cols) * image.rows <= maxPixels, target, "a decode goes past the limit");
    FuzzRule::check(declared == QSize(image.cols, image.rows), target, "the image is not the size its header declares");
}

// A decoder whose header reader counts the pixels an image costs.
struct CountingDecoder
{
    const char* format;
    bool (*recognises)(QIODevice& input);
    bool (*readHeader)(QIODevice& input, QSize& size, qint64& chargedPixels);
    bool (*decode)(QIODevice& input, qint64 maxPixels, qint64 maxBytes, cv::Mat& image);
};

const CountingDecoder countingDecoders[] = {
    {"PNG", PngDecoder::isPng, PngDecoder::readHeader, PngDecoder::decode},
    {"JPEG", JpegDecoder::isJpeg, JpegDecoder::readHeader, JpegDecoder::decode},
    {"TIFF", TiffDecoder::isTiff, TiffDecoder::readHeader, TiffDecoder::decode},
    {"WebP", WebpDecoder::isWebp, WebpDecoder::readHeader, WebpDecoder::decode}};

void decodeCounted(const CountingDecoder& decoder, QBuffer& input, qint64 maxPixels)
{
    if (!input.seek(0) || !decoder.recognises(input)) {
        return;
    }
    QSize declared;
    qint64 charged = 0;
    const bool headerRead = decoder.readHeader(input, declared, charged);
    cv::Mat image;
    const bool decoded = decoder.decode(input, maxPixels, input.size(), image);
    FuzzRule::check(!decoded || (headerRead && charged <= maxPixels), target,
                    std::string("a ") + decoder.format + " decoded whose header counts more than the limit");
    checkDecoded(decoded, image, maxPixels, declared);
}

// Whether one of the decoders above decodes the file itself.
bool decodedByOurs(QBuffer& input)
{
    for (const CountingDecoder& decoder : countingDecoders) {
        if (input.seek(0) && decoder.recognises(input)) {
            return true;
        }
    }
    return false;
}

// What OpenCV makes of a file the header readers let through.
void decodeByOpenCV(QBuffer& input, QByteArray& bytes, qint64 maxPixels)
{
    if (decodedByOurs(input)) {
        return;
    }
    ImageHeader header;
    if (!ImageHeader::read(input, header) || header.chargedPixels > maxPixels) {
        return;
    }
    cv::Mat image;
    try {
        image = cv::imdecode(cv::Mat(1, bytes.size(), CV_8UC1, bytes.data()),
                             cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    } catch (const cv::Exception&) {
        image.release();
    }
    FuzzRule::check(image.empty() || (image.cols == header.width && image.rows == header.height), target,
                    "OpenCV decodes another size than the header declares");
    FuzzRule::check(!image.empty() || !bytes.startsWith("#?"), target, "an HDR file let through fails OpenCV");
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const qint64 maxPixels = 64 * (qint64(data[0]) + 1);
    const CounterSnapshot before;
    {
        QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<int>(size - 1));
        QBuffer input(&bytes);
        input.open(QIODevice::ReadOnly);
        for (const CountingDecoder& decoder : countingDecoders) {
            decodeCounted(decoder, input, maxPixels);
        }
        decodeByOpenCV(input, bytes, maxPixels);
    }
    FuzzRule::check(before.unchanged(), target, "an InstanceCounter count is not back: " + before.describeChanges());
    return 0;
}
