#include "lumivex/Capture/PngDecoder.h"

#include <QByteArray>

#include <csetjmp>
#include <limits>
#include <vector>

#include <png.h>

namespace
{
const int signatureBytes = 8;
const png_uint_32 imageDataChunk = 0x49444154; // "IDAT"

// libpng inflates image data that goes on past the last row to its end,
// which a few megabytes can make gigabytes: only this much of it is read.
const qint64 maxImageDataAfterRows = 16 * 1024;

struct PngInput
{
    QIODevice* device;
    qint64 maxBytes;
    png_infop info = nullptr;
    qint64 chunks = 0;
    // Known once the header is read.
    png_uint_32 height = 0;
    bool interlaced = false;
    qint64 imageDataAfterRows = 0;
    bool cutShort = false;
};

// libpng takes chunk after chunk, however many there are: millions of empty
// chunks cost seconds. An image needs a few chunks besides its image data,
// which an encoder may split at every row, or into pieces of a few bytes a
// pixel; more chunks than that are refused.
qint64 maxChunks(png_structp png, png_infop info)
{
    const qint64 rows = png_get_image_height(png, info);
    return 1000 + rows + rows * png_get_image_width(png, info) / 128;
}

bool startsChunk(png_structp png)
{
    return (png_get_io_state(png) & PNG_IO_MASK_LOC) == PNG_IO_CHUNK_HDR;
}

// Whether libpng has made the last row of the image (of its last pass).
bool allRowsMade(png_structp png, const PngInput& input)
{
    if (input.height == 0) {
        return false;
    }
    return input.interlaced ? png_get_current_pass_number(png) >= 7 : png_get_current_row_number(png) >= input.height;
}

void readFromDevice(png_structp png, png_bytep out, size_t length)
{
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    const qint64 wanted = static_cast<qint64>(length);
    if (input->device->pos() + wanted > input->maxBytes) {
        png_error(png, "past the byte limit");
    }
    if (startsChunk(png) && ++input->chunks > maxChunks(png, input->info)) {
        png_error(png, "too many chunks");
    }
    if (png_get_io_chunk_type(png) == imageDataChunk && allRowsMade(png, *input)) {
        input->imageDataAfterRows += wanted;
        if (input->imageDataAfterRows > maxImageDataAfterRows) {
            input->cutShort = true;
            png_error(png, "too much image data");
        }
    }
    qint64 done = 0;
    while (done < wanted) {
        const qint64 got = input->device->read(reinterpret_cast<char*>(out) + done, wanted - done);
        if (got <= 0) {
            png_error(png, "truncated");
        }
        done += got;
    }
}

[[noreturn]] void pngFailed(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngQuiet(png_structp, png_const_charp) {}

// libpng's reading structures for one PNG, from the device's start. Only
// the chunks the pixels need are read (the header, palette, transparency,
// image data and end); every other chunk, text and profiles above all, is
// skipped without being unpacked.
class PngReading
{
public:
    PngReading(QIODevice& device, qint64 maxBytes) : input{&device, maxBytes}
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngQuiet);
        info = png == nullptr ? nullptr : png_create_info_struct(png);
        if (info == nullptr || !device.seek(0)) {
            return;
        }
        input.info = info;
        png_set_read_fn(png, &input, readFromDevice);
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        ready = true;
    }
    ~PngReading() { png_destroy_read_struct(&png, &info, nullptr); }
    PngReading(const PngReading&) = delete;
    PngReading& operator=(const PngReading&) = delete;

    png_structp png = nullptr;
    png_infop info = nullptr;
    PngInput input;
    bool ready = false;
};

// OpenCV's PNG decoder, asked for 8-bit colour, sets these transforms; the
// same ones give the same pixels. False when libpng would not then deliver
// 8-bit BGR rows.
bool transformToOpenCVColour(png_structp png, png_infop info)
{
    const int depth = png_get_bit_depth(png, info);
    const int type = png_get_color_type(png, info);
    if (depth == 16) {
        png_set_strip_16(png);
    }
    png_set_strip_alpha(png);
    if (type == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if ((type & PNG_COLOR_MASK_COLOR) == 0 && depth < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if ((type & PNG_COLOR_MASK_COLOR) != 0) {
        png_set_bgr(png);
    } else {
        png_set_gray_to_rgb(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return png_get_bit_depth(png, info) == 8 && png_get_channels(png, info) == 3 &&
           png_get_rowbytes(png, info) == 3 * static_cast<size_t>(png_get_image_width(png, info));
}

qint64 chargedPixels(png_structp png, png_infop info)
{
    const qint64 pixels = qint64(png_get_image_width(png, info)) * png_get_image_height(png, info);
    return png_get_interlace_type(png, info) == PNG_INTERLACE_NONE ? pixels : 2 * pixels;
}
}

bool PngDecoder::isPng(QIODevice& input)
{
    const QByteArray start = input.peek(signatureBytes);
    return start.size() == signatureBytes &&
           png_sig_cmp(reinterpret_cast<png_const_bytep>(start.constData()), 0, signatureBytes) == 0;
}

bool PngDecoder::readHeader(QIODevice& input, QSize& size, qint64& charged)
{
    size = QSize();
    charged = 0;
    PngReading reading(input, std::numeric_limits<qint64>::max());
    if (!reading.ready || !isPng(input)) {
        return false;
    }
    if (setjmp(png_jmpbuf(reading.png))) {
        return false;
    }
    png_read_info(reading.png, reading.info);
    size = QSize(static_cast<int>(png_get_image_width(reading.png, reading.info)),
                 static_cast<int>(png_get_image_height(reading.png, reading.info)));
    charged = chargedPixels(reading.png, reading.info);
    return true;
}

bool PngDecoder::decode(QIODevice& input, qint64 maxPixels, qint64 maxBytes, cv::Mat& image)
{
    image.release();
    PngReading reading(input, maxBytes);
    // Made before the jump point: a jump back must not skip a destructor.
    std::vector<png_bytep> rows;
    if (!reading.ready || !isPng(input)) {
        return false;
    }
    if (setjmp(png_jmpbuf(reading.png))) {
        // The rows are all there when only surplus image data was left.
        if (!reading.input.cutShort) {
            image.release();
        }
        return reading.input.cutShort;
    }
    png_read_info(reading.png, reading.info);
    const png_uint_32 width = png_get_image_width(reading.png, reading.info);
    const png_uint_32 height = png_get_image_height(reading.png, reading.info);
    if (chargedPixels(reading.png, reading.info) > maxPixels || !transformToOpenCVColour(reading.png, reading.info)) {
        return false;
    }
    reading.input.height = height;
    reading.input.interlaced = png_get_interlace_type(reading.png, reading.info) != PNG_INTERLACE_NONE;
    image.create(static_cast<int>(height), static_cast<int>(width), CV_8UC3);
    rows.resize(height);
    for (png_uint_32 row = 0; row < height; ++row) {
        rows[row] = image.ptr(static_cast<int>(row));
    }
    png_read_image(reading.png, rows.data());
    // As OpenCV does: a PNG whose end is missing or broken is no image.
    png_read_end(reading.png, nullptr);
    return true;
}
