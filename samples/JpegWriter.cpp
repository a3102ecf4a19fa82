/*
 * Compresses an OpenCV image in memory into the bytes of a JPEG file, taking libjpeg through one
 * cycle of create, configure, write rows and destroy with the settings of the layout.
 */
#include "samples/JpegWriter.h"

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace
{
int components(int colourSpace)
{
    return colourSpace == JCS_GRAYSCALE ? 1 : colourSpace == JCS_CMYK ? 4 : 3;
}
}

JpegWriter::Bytes JpegWriter::write(const cv::Mat& image, const Layout& layout, int quality)
{
    jpeg_compress_struct compress{};
    jpeg_error_mgr errors;
    compress.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compress);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer and size 0, libjpeg allocates the output with malloc and enlarges it as
    // needed, hence the free after the copy.
    jpeg_mem_dest(&compress, &buffer, &size);
    compress.image_width = static_cast<JDIMENSION>(image.cols);
    compress.image_height = static_cast<JDIMENSION>(image.rows);
    compress.input_components = components(layout.inColourSpace);
    compress.in_color_space = static_cast<J_COLOR_SPACE>(layout.inColourSpace);
    jpeg_set_defaults(&compress);
    // Must follow jpeg_set_defaults, which picks a stored colour space of its own, and precede the
    // sampling factors, which this call resets.
    jpeg_set_colorspace(&compress, static_cast<J_COLOR_SPACE>(layout.storedColourSpace));
    jpeg_set_quality(&compress, quality, TRUE);
    compress.comp_info[0].h_samp_factor = layout.horizontalSampling;
    compress.comp_info[0].v_samp_factor = layout.verticalSampling;
    if (layout.progressive) {
        // The scan script depends on the stored colour space, so it is built after that is set.
        jpeg_simple_progression(&compress);
    }
    compress.arith_code = layout.arithmetic ? TRUE : FALSE;
    compress.restart_interval = static_cast<unsigned>(layout.restartInterval);
    jpeg_start_compress(&compress, TRUE);
    for (int row = 0; row < image.rows; ++row) {
        JSAMPROW line = const_cast<JSAMPROW>(image.ptr(row));
        jpeg_write_scanlines(&compress, &line, 1);
    }
    jpeg_finish_compress(&compress);
    jpeg_destroy_compress(&compress);
    Bytes bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}
