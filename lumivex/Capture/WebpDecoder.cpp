#include "lumivex/Capture/WebpDecoder.h"

#include <QByteArray>

#include <algorithm>
#include <limits>

#include <webp/decode.h>

namespace
{
// OpenCV reads the features from this many bytes and refuses a shorter file.
const int featureBytes = 32;
const qint64 riffHeaderBytes = 12;
const qint64 chunkHeaderBytes = 8;
const qint64 blockBytes = 64 * 1024;
const qint64 bytesPerChargedPixel = 3;

quint32 littleEndian32(const char* bytes)
{
    const auto* b = reinterpret_cast<const uchar*>(bytes);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// Where the image data lies in the RIFF container, and what it counts.
struct WebpLayout
{
    int width = 0;
    int height = 0;
    bool lossless = false;
    bool alpha = false;
    // The alpha chunk, or else the image chunk, and the end of the image chunk.
    qint64 imageStart = 0;
    qint64 imageEnd = 0;
    qint64 chargedPixels = 0;
};

// The chunks from the first after the RIFF header up to the image chunk,
// read by their headers alone. As libwebp, given the whole file, refuses
// them: a chunk that reaches past the end of the RIFF container.
bool findImageChunk(QIODevice& input, qint64 riffEnd, WebpLayout& layout)
{
    qint64 at = riffHeaderBytes;
    qint64 alphaAt = -1;
    for (int chunk = 0; chunk <= WebpDecoder::maxChunksBeforeImage; ++chunk) {
        if (at + chunkHeaderBytes > riffEnd || (alphaAt < 0 && at > WebpDecoder::maxBytesBeforeImage) ||
            !input.seek(at)) {
            return false;
        }
        const QByteArray header = input.read(chunkHeaderBytes);
        if (header.size() != chunkHeaderBytes) {
            return false;
        }
        const QByteArray kind = header.left(4);
        const qint64 size = littleEndian32(header.constData() + 4);
        if (kind == "VP8 " || kind == "VP8L") {
            layout.lossless = kind == "VP8L";
            layout.alpha = alphaAt >= 0;
            layout.imageStart = layout.alpha ? alphaAt : at;
            layout.imageEnd = at + chunkHeaderBytes + size;
            return layout.imageEnd <= riffEnd;
        }
        if (kind == "ALPH" && alphaAt < 0) {
            alphaAt = at;
        }
        at += chunkHeaderBytes + size + (size & 1);
    }
    return false;
}

qint64 chargedPixels(const WebpLayout& layout)
{
    const qint64 pixels = qint64(layout.width) * layout.height;
    if (layout.lossless) {
        return pixels + (WebpDecoder::losslessBytesPerPixel * pixels + layout.imageEnd) / bytesPerChargedPixel;
    }
    return pixels + WebpDecoder::lossyPixelsPerByte * (layout.imageEnd - layout.imageStart);
}

// The features from the first bytes as OpenCV reads them, then the image
// chunk; false for an animation, which OpenCV does not decode.
bool readLayout(QIODevice& input, WebpLayout& layout)
{
    if (!input.seek(0) || !WebpDecoder::isWebp(input)) {
        return false;
    }
    const QByteArray start = input.read(featureBytes);
    WebPBitstreamFeatures features;
    if (start.size() != featureBytes ||
        WebPGetFeatures(reinterpret_cast<const uint8_t*>(start.constData()), featureBytes, &features) !=
            VP8_STATUS_OK ||
        features.has_animation || features.width <= 0 || features.height <= 0) {
        return false;
    }
    // libwebp refuses a container that claims more than the file holds.
    const qint64 riffEnd = chunkHeaderBytes + littleEndian32(start.constData() + 4);
    if (riffEnd < riffHeaderBytes + chunkHeaderBytes || riffEnd > input.size() ||
        !findImageChunk(input, riffEnd, layout)) {
        return false;
    }
    layout.width = features.width;
    layout.height = features.height;
    layout.chargedPixels = chargedPixels(layout);
    return true;
}

// libwebp's incremental decoder writing straight into image, as OpenCV's
// decoder asks libwebp for BGR.
class WebpDecoding
{
public:
    explicit WebpDecoding(cv::Mat& image)
    {
        WebPInitDecoderConfig(&config);
        config.output.colorspace = MODE_BGR;
        config.output.is_external_memory = 1;
        config.output.u.RGBA.rgba = image.data;
        config.output.u.RGBA.stride = static_cast<int>(image.step);
        config.output.u.RGBA.size = image.total() * image.elemSize();
        decoder = WebPIDecode(nullptr, 0, &config);
    }
    ~WebpDecoding()
    {
        WebPIDelete(decoder);
        WebPFreeDecBuffer(&config.output);
    }
    WebpDecoding(const WebpDecoding&) = delete;
    WebpDecoding& operator=(const WebpDecoding&) = delete;

    WebPDecoderConfig config;
    WebPIDecoder* decoder = nullptr;
};

// The stream up to the end of its image data, in blocks that libwebp
// takes in and drops once decoded.
bool feedInBlocks(QIODevice& input, qint64 end, WebPIDecoder* decoder)
{
    if (!input.seek(0)) {
        return false;
    }
    QByteArray block;
    VP8StatusCode status = VP8_STATUS_SUSPENDED;
    while (status == VP8_STATUS_SUSPENDED && input.pos() < end) {
        block = input.read(std::min(blockBytes, end - input.pos()));
        if (block.isEmpty()) {
            return false;
        }
        status = WebPIAppend(decoder, reinterpret_cast<const uint8_t*>(block.constData()), block.size());
    }
    return status == VP8_STATUS_OK;
}

// The stream up to the end of its image data at once, for libwebp to keep.
bool feedWhole(QIODevice& input, qint64 end, WebPIDecoder* decoder)
{
    if (!input.seek(0) || end > std::numeric_limits<int>::max()) {
        return false;
    }
    const QByteArray stream = input.read(end);
    return stream.size() == end && WebPIUpdate(decoder, reinterpret_cast<const uint8_t*>(stream.constData()),
                                               static_cast<size_t>(stream.size())) == VP8_STATUS_OK;
}
}

bool WebpDecoder::isWebp(QIODevice& input)
{
    const QByteArray start = input.peek(riffHeaderBytes);
    return start.size() == riffHeaderBytes && start.startsWith("RIFF") && start.mid(8) == "WEBP";
}

bool WebpDecoder::readHeader(QIODevice& input, QSize& size, qint64& charged)
{
    size = QSize();
    charged = 0;
    WebpLayout layout;
    if (!readLayout(input, layout)) {
        return false;
    }
    size = QSize(layout.width, layout.height);
    charged = layout.chargedPixels;
    return true;
}

bool WebpDecoder::decode(QIODevice& input, qint64 maxPixels, qint64 maxBytes, cv::Mat& image)
{
    image.release();
    WebpLayout layout;
    if (!readLayout(input, layout) || layout.chargedPixels > maxPixels || layout.imageEnd > maxBytes) {
        return false;
    }
    image.create(layout.height, layout.width, CV_8UC3);
    const WebpDecoding decoding(image);
    const bool holdsStream = layout.lossless || layout.alpha;
    const bool decoded =
        decoding.decoder != nullptr && (holdsStream ? feedWhole(input, layout.imageEnd, decoding.decoder)
                                                    : feedInBlocks(input, layout.imageEnd, decoding.decoder));
    if (!decoded) {
        image.release();
    }
    return decoded;
}
