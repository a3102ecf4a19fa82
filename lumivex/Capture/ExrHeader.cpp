/*
 * Reads the header of a flat, single-part OpenEXR image from a QIODevice and passes its size, with
 * a byte count, to ImageHeader::declare. The signature is checked first; then ExrReading opens a
 * context that pulls its bytes through readInput and inputSize, and readPart queries that context.
 * The byte count adds the unpacked channels, one row of tiles if the image is tiled, and a fixed
 * share for each chunk.
 */
#include "lumivex/Capture/ExrHeader.h"

#include "lumivex/Capture/ImageHeader.h"

#include <QByteArray>

#include <algorithm>
#include <limits>

#include <openexr.h>

namespace
{
const char signature[] = "\x76\x2f\x31\x01";

// OpenEXR reads the device through these.
struct ExrInput
{
    QIODevice* device;
};

int64_t readInput(exr_const_context_t, void* user, void* buffer, uint64_t size, uint64_t offset,
                  exr_stream_error_func_ptr_t)
{
    auto* input = static_cast<ExrInput*>(user);
    const qint64 largest = std::numeric_limits<qint64>::max();
    // Both values are unsigned, so they are compared before the casts: one above the qint64
    // maximum would not survive the conversion.
    if (offset > uint64_t(largest) || size > uint64_t(largest) || !input->device->seek(qint64(offset))) {
        return -1;
    }
    // Nothing past the longest header allowed is read.
    const qint64 room = std::max<qint64>(0, ExrHeader::maxHeaderBytes - qint64(offset));
    // A request that crosses the limit comes back short: with 100 bytes of room, asking for 4096
    // yields at most 100, and beyond the limit 0.
    const qint64 got = input->device->read(static_cast<char*>(buffer), std::min(qint64(size), room));
    return got;
}

int64_t inputSize(exr_const_context_t, void* user)
{
    return static_cast<ExrInput*>(user)->device->size();
}

void quiet(exr_const_context_t, exr_result_t, const char*) {}

// Closes the context on every way out.
class ExrReading
{
public:
    explicit ExrReading(QIODevice& device)
    {
        input.device = &device;
        exr_context_initializer_t init = EXR_DEFAULT_CONTEXT_INITIALIZER;
        // The context keeps this address for its callbacks, so input must stay in place as long as
        // the context is open; hence no copying.
        init.user_data = &input;
        init.read_fn = readInput;
        init.size_fn = inputSize;
        init.error_handler_fn = quiet;
        init.flags = EXR_CONTEXT_FLAG_STRICT_HEADER | EXR_CONTEXT_FLAG_SILENT_HEADER_PARSE;
        started = exr_start_read(&context, "image", &init) == EXR_ERR_SUCCESS;
    }
    ~ExrReading() { exr_finish(&context); }
    ExrReading(const ExrReading&) = delete;
    ExrReading& operator=(const ExrReading&) = delete;

    exr_context_t context = nullptr;
    ExrInput input;
    bool started = false;
};

// Sums and products that stop at the largest value: a header may declare
// a million channels of 2^31 x 2^31 samples.
qint64 sum(qint64 a, qint64 b)
{
    qint64 result = 0;
    return __builtin_add_overflow(a, b, &result) ? std::numeric_limits<qint64>::max() : result;
}

qint64 product(qint64 a, qint64 b)
{
    qint64 result = 0;
    return __builtin_mul_overflow(a, b, &result) ? std::numeric_limits<qint64>::max() : result;
}

qint64 sampleBytes(exr_pixel_type_t type)
{
    // Half samples take 2 bytes; the other pixel types, uint and float, take 4.
    return type == EXR_PIXEL_HALF ? 2 : 4;
}

// The bytes the channels of width x height unpack to, and those of one of
// their pixels.
void channelBytes(const exr_attr_chlist_t& channels, qint64 width, qint64 height, qint64& image, qint64& pixel)
{
    image = 0;
    pixel = 0;
    for (int i = 0; i < channels.num_channels; ++i) {
        const exr_attr_chlist_entry_t& channel = channels.entries[i];
        // Raised to at least 1, since both samplings are divisors below.
        const qint64 xs = std::max(1, channel.x_sampling);
        const qint64 ys = std::max(1, channel.y_sampling);
        // Rounded up, so a partly covered step still counts: width 5 at sampling 2 gives (5 + 1) /
        // 2 = 3 samples.
        const qint64 samples = product((width + xs - 1) / xs, (height + ys - 1) / ys);
        image = sum(image, product(samples, sampleBytes(channel.pixel_type)));
        // Subsampling is left out here, so a pixel counts every channel in full.
        pixel = sum(pixel, sampleBytes(channel.pixel_type));
    }
}

// The flat, single-part image's header: its size and what it counts.
bool readPart(exr_const_context_t context, ImageHeader& header)
{
    int parts = 0;
    exr_storage_t storage = EXR_STORAGE_LAST_TYPE;
    int32_t attributes = 0;
    exr_attr_box2i_t window{};
    const exr_attr_chlist_t* channels = nullptr;
    int32_t chunks = 0;
    // The chain stops at the first failure, so the values it fills are used only once every query
    // has succeeded. Deep storage and multi-part files end here.
    if (exr_get_count(context, &parts) != EXR_ERR_SUCCESS || parts != 1 ||
        exr_get_storage(context, 0, &storage) != EXR_ERR_SUCCESS ||
        (storage != EXR_STORAGE_SCANLINE && storage != EXR_STORAGE_TILED) ||
        exr_get_attribute_count(context, 0, &attributes) != EXR_ERR_SUCCESS ||
        attributes > ExrHeader::maxAttributes || exr_get_data_window(context, 0, &window) != EXR_ERR_SUCCESS ||
        exr_get_channels(context, 0, &channels) != EXR_ERR_SUCCESS || channels == nullptr ||
        exr_get_chunk_count(context, 0, &chunks) != EXR_ERR_SUCCESS || chunks < 1) {
        return false;
    }
    // The window's corners are inclusive: 0 to 1919 is 1920 wide. Widening to 64 bits comes first
    // because the difference of two 32-bit corners can overflow an int.
    const qint64 width = qint64(window.max.x) - window.min.x + 1;
    const qint64 height = qint64(window.max.y) - window.min.y + 1;
    if (width < 1 || height < 1 || width > std::numeric_limits<int>::max() ||
        height > std::numeric_limits<int>::max()) {
        return false;
    }
    qint64 unpacked = 0;
    qint64 pixelBytes = 0;
    channelBytes(*channels, width, height, unpacked, pixelBytes);
    qint64 tileRows = 0;
    if (storage == EXR_STORAGE_TILED) {
        uint32_t tileWidth = 0;
        uint32_t tileHeight = 0;
        if (exr_get_tile_descriptor(context, 0, &tileWidth, &tileHeight, nullptr, nullptr) != EXR_ERR_SUCCESS) {
            return false;
        }
        // One row of tiles across the whole width: 1000 pixels wide, tiles 64 high and 4 bytes a
        // pixel make 256000 bytes. Scanline images keep 0.
        tileRows = product(product(width, tileHeight), pixelBytes);
    }
    return ImageHeader::declare(header, width, height,
                                sum(sum(unpacked, tileRows), product(chunks, ExrHeader::chunkPixels)));
}
}

bool ExrHeader::read(QIODevice& input, ImageHeader& header)
{
    if (!input.seek(0) || input.peek(4) != QByteArray(signature, 4)) {
        return false;
    }
    // Must outlive the readPart call, which follows a channel list pointer owned by this context.
    const ExrReading reading(input);
    if (!reading.started) {
        return false;
    }
    return readPart(reading.context, header);
}
