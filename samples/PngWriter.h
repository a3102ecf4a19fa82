#pragma once

#include <png.h>

#include <functional>
#include <vector>

// PNG files written through libpng row by row, in any layout libpng writes:
// the hostile files and the decoder tests make theirs with it.
namespace PngWriter
{
using Bytes = std::vector<unsigned char>;

struct Shape
{
    int width;
    int height;
    int bitDepth;
    int colourType; // a PNG_COLOR_TYPE_* value
    bool interlaced;
};

// The PNG whose rows `row` hands out, each as png_write_row takes it: one
// sample a byte below 8 bits, 16-bit samples in the machine's byte order.
// configure sets chunks and compression on libpng's structures before the
// header is written. Throws std::runtime_error when libpng fails.
Bytes write(const Shape& shape, const std::function<void(png_structp, png_infop)>& configure,
            const std::function<const unsigned char*(int row)>& row);
}
