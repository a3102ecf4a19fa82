#include "lumivex/Capture/ImageHeader.h"

#include <QBuffer>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace
{
// libpng reads from the byte array through this cursor.
struct PngInput
{
    const QByteArray* bytes;
    size_t offset;
};

void pngRead(png_structp png, png_bytep out, size_t length)
{
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (length > static_cast<size_t>(input->bytes->size()) - input->offset) {
        png_error(png, "truncated");
    }
    std::memcpy(out, input->bytes->constData() + input->offset, length);
    input->offset += length;
}

[[noreturn]] void pngFailed(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void pngQuiet(png_structp, png_const_charp) {}

// Only the critical chunks before the image data are read: the others are
// skipped unread, so that compressed text cannot cost anything here.
bool readPngHeader(const QByteArray& bytes, ImageHeader& header)
{
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.constData()), 0, 8) != 0) {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngQuiet);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    PngInput input{&bytes, 0};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &input, pngRead);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);
    header.width = static_cast<int>(png_get_image_width(png, info));
    header.height = static_cast<int>(png_get_image_height(png, info));
    png_destroy_read_struct(&png, &info, nullptr);
    header.chargedPixels = qint64(header.width) * header.height;
    return true;
}

// libjpeg reports errors by calling error_exit, which must not return.
struct JpegErrors
{
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}

void jpegSilent(j_common_ptr) {}

// Stops the decoder once it starts the scan after the last one allowed.
struct ScanCounter
{
    jpeg_progress_mgr manager;
    int maxScans;
};

void countScans(j_common_ptr info)
{
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > reinterpret_cast<ScanCounter*>(info->progress)->maxScans) {
        jpegFailed(info);
    }
}

// Reads the JPEG's header and runs work on the decompressor, with progress
// as its monitor; false when libjpeg reports an error on the way. An error
// jumps straight back here, so work may hold nothing that needs destroying.
bool withJpegHeader(const QByteArray& bytes, jpeg_progress_mgr* progress,
                    void (*work)(jpeg_decompress_struct&, void*), void* context)
{
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.emit_message = jpegQuiet;
    errors.manager.output_message = jpegSilent;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    info.progress = progress;
    jpeg_read_header(&info, TRUE);
    work(info, context);
    jpeg_destroy_decompress(&info);
    return true;
}

// The coefficient buffer of a multi-scan decode: 64 samples of 2 bytes for
// every block of every component, blocks rounded up to whole MCUs.
qint64 coefficientBytes(const jpeg_decompress_struct& info)
{
    qint64 bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const qint64 columns = (component.width_in_blocks + component.h_samp_factor - 1) / component.h_samp_factor;
        const qint64 rows = (component.height_in_blocks + component.v_samp_factor - 1) / component.v_samp_factor;
        bytes += columns * component.h_samp_factor * rows * component.v_samp_factor * DCTSIZE2 * 2;
    }
    return bytes;
}

struct JpegHeaderTarget
{
    ImageHeader* header;
    int* components;
    qint64 fileBytes;
};

void keepJpegHeader(jpeg_decompress_struct& info, void* context)
{
    const auto* target = static_cast<JpegHeaderTarget*>(context);
    ImageHeader& header = *target->header;
    header.width = static_cast<int>(info.image_width);
    header.height = static_cast<int>(info.image_height);
    header.multiScan = jpeg_has_multiple_scans(&info);
    *target->components = info.num_components;
    header.chargedPixels = qint64(header.width) * header.height;
    if (header.multiScan) {
        header.chargedPixels += coefficientBytes(info) + target->fileBytes;
    }
}

// Takes in every scan; nothing is turned into pixels.
void takeInEveryScan(jpeg_decompress_struct& info, void*)
{
    jpeg_start_decompress(&info);
}

bool readJpegHeader(const QByteArray& bytes, ImageHeader& header, int& components)
{
    JpegHeaderTarget target{&header, &components, bytes.size()};
    return withJpegHeader(bytes, nullptr, keepJpegHeader, &target);
}

// Qt's built-in readers, each asked for its own format only, so that no
// plugin is loaded and no other format is guessed from the content.
bool readQtHeader(const QByteArray& bytes, ImageHeader& header)
{
    QByteArray shared = bytes;
    QBuffer buffer(&shared);
    buffer.open(QIODevice::ReadOnly);
    for (const char* format : {"bmp", "ppm"}) {
        QImageReader reader(&buffer, format);
        reader.setAutoDetectImageFormat(false);
        if (!reader.canRead()) {
            continue;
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
    return false;
}
}

bool ImageHeader::read(const QByteArray& bytes, ImageHeader& header)
{
    header = ImageHeader();
    const bool known = readPngHeader(bytes, header) || readJpegHeader(bytes, header, header.components) ||
                       readQtHeader(bytes, header);
    if (!known || header.width <= 0 || header.height <= 0) {
        header = ImageHeader();
        return false;
    }
    return true;
}

bool ImageHeader::scansWithin(const QByteArray& bytes) const
{
    if (!multiScan) {
        return true;
    }
    ScanCounter counter;
    counter.manager.progress_monitor = countScans;
    counter.maxScans = 2 + 8 * components;
    return withJpegHeader(bytes, &counter.manager, takeInEveryScan, nullptr);
}
