#include "lumivex/Capture/JpegDecoder.h"

#include <QByteArray>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <limits>
#include <vector>

#include <jpeglib.h>

namespace
{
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

// Warnings (corrupt data that libjpeg reads past) are not printed.
void jpegQuiet(j_common_ptr, int) {}

void jpegSilent(j_common_ptr) {}

// libjpeg reads the device through this source, in blocks. The end of the
// device before the end of the JPEG is an error: libjpeg's own sources would
// make up the rest of the image.
struct JpegInput
{
    jpeg_source_mgr manager;
    QIODevice* device;
    qint64 maxBytes;
    qint64 markerBytes;
    JOCTET block[16384];
};

void jpegStart(j_decompress_ptr) {}

boolean jpegFill(j_decompress_ptr info)
{
    auto* input = reinterpret_cast<JpegInput*>(info->src);
    const qint64 room = input->maxBytes - input->device->pos();
    const qint64 got = room <= 0 ? 0 : input->device->read(reinterpret_cast<char*>(input->block),
                                                           std::min<qint64>(room, sizeof input->block));
    if (got <= 0) {
        jpegFailed(reinterpret_cast<j_common_ptr>(info));
    }
    // Read while libjpeg takes in the segment of a marker.
    if (info->unread_marker != 0 && (input->markerBytes += got) > JpegDecoder::maxMarkerBytes) {
        jpegFailed(reinterpret_cast<j_common_ptr>(info));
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

// libjpeg's decompressor over the device from its start. Its errors jump to
// errors.jump, which the function that calls libjpeg sets.
class JpegReading
{
public:
    JpegReading(QIODevice& device, qint64 maxBytes)
    {
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = jpegFailed;
        errors.manager.emit_message = jpegQuiet;
        errors.manager.output_message = jpegSilent;
        input.device = &device;
        input.maxBytes = maxBytes;
        input.markerBytes = 0;
        input.manager.next_input_byte = nullptr;
        input.manager.bytes_in_buffer = 0;
        input.manager.init_source = jpegStart;
        input.manager.fill_input_buffer = jpegFill;
        input.manager.skip_input_data = jpegSkip;
        input.manager.resync_to_restart = jpeg_resync_to_restart;
        input.manager.term_source = jpegEnd;
        scans.manager.progress_monitor = countScans;
        scans.maxScans = std::numeric_limits<int>::max();
        ready = JpegDecoder::isJpeg(device) && device.seek(0);
    }
    ~JpegReading() { jpeg_destroy_decompress(&info); }
    JpegReading(const JpegReading&) = delete;
    JpegReading& operator=(const JpegReading&) = delete;

    // Called after the jump point: creating may fail.
    void create()
    {
        jpeg_create_decompress(&info);
        info.src = &input.manager;
        info.progress = &scans.manager;
    }

    jpeg_decompress_struct info{};
    JpegErrors errors;
    ScanCounter scans;
    bool ready = false;

private:
    JpegInput input;
};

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

// What a decode costs beside its pixels, in pixels of a plain JPEG's time
// (see JpegDecoder::readHeader); the file's size stands for its coded data.
qint64 chargedPixels(jpeg_decompress_struct& info, qint64 fileBytes)
{
    const qint64 pixels = qint64(info.image_width) * info.image_height;
    qint64 charged = pixels;
    if (jpeg_has_multiple_scans(&info)) {
        charged += coefficientBytes(info) + fileBytes;
    } else {
        charged += std::max<qint64>(0, fileBytes - pixels) / JpegDecoder::codedBytesPerPixel;
        charged += info.num_components == 4 ? pixels : 0;
    }
    return charged + (info.arith_code ? JpegDecoder::pixelsPerArithmeticByte * fileBytes : 0);
}

// OpenCV's own conversion of the CMYK (and YCCK) JPEGs that libjpeg leaves
// in four channels.
void cmykToBgr(const JSAMPLE* cmyk, uchar* bgr, JDIMENSION width)
{
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
        const int k = cmyk[3];
        bgr[2] = static_cast<uchar>(k - ((255 - cmyk[0]) * k >> 8));
        bgr[1] = static_cast<uchar>(k - ((255 - cmyk[1]) * k >> 8));
        bgr[0] = static_cast<uchar>(k - ((255 - cmyk[2]) * k >> 8));
    }
}

// The rows of a started decompressor into image, which has its size.
void readRows(jpeg_decompress_struct& info, cv::Mat& image, std::vector<JSAMPLE>& fourChannelRow)
{
    while (info.output_scanline < info.output_height) {
        uchar* row = image.ptr(static_cast<int>(info.output_scanline));
        if (info.out_color_space != JCS_CMYK) {
            JSAMPROW target = row;
            jpeg_read_scanlines(&info, &target, 1);
            continue;
        }
        JSAMPROW target = fourChannelRow.data();
        jpeg_read_scanlines(&info, &target, 1);
        cmykToBgr(fourChannelRow.data(), row, info.output_width);
    }
}
}

bool JpegDecoder::isJpeg(QIODevice& input)
{
    // OpenCV's signature of a JPEG: the start-of-image marker and a marker.
    return input.peek(3) == QByteArray("\xFF\xD8\xFF", 3);
}

bool JpegDecoder::readHeader(QIODevice& input, QSize& size, qint64& charged)
{
    size = QSize();
    charged = 0;
    JpegReading reading(input, std::numeric_limits<qint64>::max());
    if (!reading.ready) {
        return false;
    }
    if (setjmp(reading.errors.jump)) {
        size = QSize();
        return false;
    }
    reading.create();
    jpeg_read_header(&reading.info, TRUE);
    size = QSize(static_cast<int>(reading.info.image_width), static_cast<int>(reading.info.image_height));
    charged = chargedPixels(reading.info, input.size());
    return true;
}

bool JpegDecoder::decode(QIODevice& input, qint64 maxPixels, qint64 maxBytes, cv::Mat& image)
{
    image.release();
    JpegReading reading(input, maxBytes);
    // Made before the jump point: a jump back must not skip a destructor.
    std::vector<JSAMPLE> fourChannelRow;
    if (!reading.ready) {
        return false;
    }
    if (setjmp(reading.errors.jump)) {
        image.release();
        return false;
    }
    reading.create();
    jpeg_read_header(&reading.info, TRUE);
    if (chargedPixels(reading.info, input.size()) > maxPixels) {
        return false;
    }
    reading.scans.maxScans = 2 + scansPerComponent * reading.info.num_components;
    // As OpenCV: BGR straight from libjpeg, CMYK through its own conversion.
    const bool fourChannels = reading.info.num_components == 4;
    reading.info.out_color_space = fourChannels ? JCS_CMYK : JCS_EXT_BGR;
    // A JPEG in several scans is taken in whole here, scan by scan.
    jpeg_start_decompress(&reading.info);
    if (reading.info.output_components != (fourChannels ? 4 : 3)) {
        return false;
    }
    image.create(static_cast<int>(reading.info.output_height), static_cast<int>(reading.info.output_width), CV_8UC3);
    fourChannelRow.resize(fourChannels ? 4 * size_t(reading.info.output_width) : 0);
    readRows(reading.info, image, fourChannelRow);
    jpeg_finish_decompress(&reading.info);
    return true;
}
