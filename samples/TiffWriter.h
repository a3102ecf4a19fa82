#pragma once

#include <opencv2/core/mat.hpp>

#include <functional>
#include <iosfwd>
#include <vector>

#include <tiffio.h>

// TIFF files written through libtiff in the layouts it writes: strips or
// tiles, pixel by pixel or plane by plane, with its compressions. The
// decoder tests, the hostile files and the benchmarks make theirs with it.
namespace TiffWriter
{
using Bytes = std::vector<unsigned char>;

struct Layout
{
    int bitsPerSample; // 1, 8 or 16
    int photometric;   // a PHOTOMETRIC_* value
    int compression;   // a COMPRESSION_* value
    bool planes;       // plane by plane rather than pixel by pixel
    int tileSide;      // square tiles of this side (a multiple of 16), 0 for strips
    int rowsPerStrip;  // 0 for one strip of the whole image
};

// Sets further fields (extra samples, colour map, orientation, JPEG colour
// mode, ...) once the layout's are set.
using Configure = std::function<void(TIFF*)>;

// The image of the samples, one channel per sample, in the file's sample
// order: CV_8U for 1 and 8 bits (0 and 1 for 1 bit), CV_16U for 16. Throws
// std::runtime_error when libtiff fails.
Bytes write(const cv::Mat& samples, const Layout& layout, const Configure& configure = {});
void write(std::ostream& out, const cv::Mat& samples, const Layout& layout, const Configure& configure = {});

// A width x height image of samplesPerPixel samples whose strips or tiles
// are filled with whatever fill puts into their decoded bytes (of the size
// libtiff gives them, as for subsampled YCbCr).
Bytes writeRaw(int width, int height, int samplesPerPixel, const Layout& layout, const Configure& configure,
               const std::function<void(unsigned char* data, size_t size)>& fill);
}
