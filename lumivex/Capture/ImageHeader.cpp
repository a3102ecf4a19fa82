#include "lumivex/Capture/ImageHeader.h"

#include "lumivex/Capture/PngDecoder.h"

#include <QImageReader>
#include <QSize>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace
{
// Only the critical chunks before the image data are read (see PngDecoder):
// compressed text cannot cost anything here.
bool readPngHeader(QIODevice& input, ImageHeader& header)
{
    QSize size;
    if (!PngDecoder::readSize(input, size)) {
        return false;
    }
    header.width = size.width();
    header.height = size.height();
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

// libjpeg reads the device through this source, in blocks.
struct JpegInput
{
    jpeg_source_mgr manager;
    QIODevice* device;
    JOCTET block[16384];
};

void jpegStart(j_decompress_ptr) {}

boolean jpegFill(j_decompress_ptr info)
{
    auto* input = reinterpret_cast<JpegInput*>(info->src);
    qint64 got = input->device->read(reinterpret_cast<char*>(input->block), sizeof input->block);
    if (got <= 0) {
        // As libjpeg's own sources do: a file that ends early ends with a
        // warning and an end-of-image marker.
        WARNMS(info, JWRN_JPEG_EOF);
        input->block[0] = 0xFF;
        input->block[1] = JPEG_EOI;
        got = 2;
    }
    input->manager.next_input_byte = input->block;
    input->manager.bytes_in_buffer = static_cast<size_t>(got);
    return TRUE;
}

void jpegSkip(j_decompress_ptr info, long count)
{
    jpeg_source_mgr* source = info->src;
    while (count > static_cast<long>(source->bytes_in_buffer)) {
        count -= static_cast<long>(source->bytes_in_buffer);
        jpegFill(info);
    }
    if (count > 0) {
        source->next_input_byte += count;
        source->bytes_in_buffer -= static_cast<size_t>(count);
    }
}

void jpegEnd(j_decompress_ptr) {}

void readFrom(QIODevice& device, JpegInput& input)
{
    input.device = &device;
    input.manager.next_input_byte = nullptr;
    input.manager.bytes_in_buffer = 0;
    input.manager.init_source = jpegStart;
    input.manager.fill_input_buffer = jpegFill;
    input.manager.skip_input_data = jpegSkip;
    input.manager.resync_to_restart = jpeg_resync_to_restart;
    input.manager.term_source = jpegEnd;
}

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
bool withJpegHeader(QIODevice& device, jpeg_progress_mgr* progress, void (*work)(jpeg_decompress_struct&, void*),
                    void* context)
{
    jpeg_decompress_struct info{};
    JpegErrors errors;
    JpegInput input;
    if (!device.seek(0)) {
        return false;
    }
    readFrom(device, input);
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.emit_message = jpegQuiet;
    errors.manager.output_message = jpegSilent;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.src = &input.manager;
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

bool readJpegHeader(QIODevice& input, ImageHeader& header, int& components)
{
    JpegHeaderTarget target{&header, &components, input.size()};
    return withJpegHeader(input, nullptr, keepJpegHeader, &target);
}

// Qt's built-in readers, each asked for its own format only, so that no
// plugin is loaded and no other format is guessed from the content.
bool readQtHeader(QIODevice& input, ImageHeader& header)
{
    for (const char* format : {"bmp", "ppm"}) {
        if (!input.seek(0)) {
            return false;
        }
        QImageReader reader(&input, format);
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

bool ImageHeader::read(QIODevice& input, ImageHeader& header)
{
    header = ImageHeader();
    const bool known = readPngHeader(input, header) || readJpegHeader(input, header, header.components) ||
                       readQtHeader(input, header);
    if (!known || header.width <= 0 || header.height <= 0) {
        header = ImageHeader();
        return false;
    }
    return true;
}

bool ImageHeader::scansWithin(QIODevice& input) const
{
    if (!multiScan) {
        return true;
    }
    ScanCounter counter;
    counter.manager.progress_monitor = countScans;
    counter.maxScans = 2 + 8 * components;
    return withJpegHeader(input, &counter.manager, takeInEveryScan, nullptr);
}
