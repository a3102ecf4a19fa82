/*
 * Encodes rows into a PNG held in memory. libpng pushes its output through appendBytes() into the
 * vector that write() returns, while the caller's two callbacks supply the settings and the
 * pixels. A libpng error jumps back to the setjmp() in write(), which frees the structures and
 * throws.
 */
#include "samples/PngWriter.h"

#include <stdexcept>

namespace
{
void appendBytes(png_structp png, png_bytep data, size_t length)
{
    auto* bytes = static_cast<PngWriter::Bytes*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

// A null flush function would make libpng use its own, which treats the io pointer as a FILE
// pointer.
void noFlush(png_structp) {}
}

PngWriter::Bytes PngWriter::write(const Shape& shape, const std::function<void(png_structp, png_infop)>& configure,
                                  const std::function<const unsigned char*(int row)>& row)
{
    Bytes bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng could not write the PNG");
    }
    png_set_write_fn(png, &bytes, appendBytes, noFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(shape.width), static_cast<png_uint_32>(shape.height),
                 shape.bitDepth, shape.colourType, shape.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    configure(png, info);
    png_write_info(png, info);
    if (shape.bitDepth < 8) {
        png_set_packing(png);
    }
    // PNG stores 16-bit samples high byte first, so 0x1234 held as 34 12 goes out as 12 34.
    if (shape.bitDepth == 16) {
        png_set_swap(png);
    }
    // Each pass of an interlaced image takes every row; libpng picks its pixels.
    const int passes = shape.interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // An interlaced image has 7 passes, so row() is asked for each row 7 times and must return
        // the same samples.
        for (int r = 0; r < shape.height; ++r) {
            png_write_row(png, const_cast<png_bytep>(row(r)));
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}
