#pragma once

#include <opencv2/core/mat.hpp>

#include <string>
#include <vector>

// Files of the formats OpenCV decodes beside PNG and JPEG that its encoders
// do not write in every layout a reader meets (Sun raster of 1 and 32 bits
// or with a palette, OpenEXR files of any channels, compression, tiling,
// parts and attributes, made by OpenEXR itself), and headers that declare
// more than the file holds, for the hostile tables and the worst-case
// benchmark. Each maker throws std::runtime_error when it cannot make its
// file.
namespace RasterFiles
{
using Bytes = std::vector<unsigned char>;

// A Sun raster file of the image: CV_8UC1 for 1 bit (any sample above 127
// is set) or 8 bits a pixel, CV_8UC3 for 24 or 32; palette gives an 8-bit
// image a palette of grey and red steps instead of none.
Bytes sunRaster(const cv::Mat& image, int depth, bool palette);
// The 32-byte header of an uncompressed 24-bit Sun raster file of width x
// height, of the given type (0 to 3), without a palette.
Bytes sunRasterHeader(int width, int height, int type);

// The PAM header (from P7 through ENDHDR) of the given fields, each
// written as "NAME value", one a line.
Bytes pamHeader(const std::vector<std::pair<std::string, std::string>>& fields);
// The PFM header of a colour (PF) or grey (Pf) image of width x height with
// scale -1 (little-endian).
Bytes pfmHeader(int width, int height, bool colour);
// A Radiance HDR header of width x height ("-Y height +X width").
Bytes radianceHeader(int width, int height);

struct ExrLayout
{
    int width = 16;
    int height = 8;
    std::vector<std::string> channels = {"R", "G", "B"};
    bool half = false;
    int compression = 3; // an Imf::Compression: ZIP
    int tileSize = 0;    // square tiles of this size, 0 for scan lines
    bool mipmaps = false; // tiled with every level of detail
    int parts = 1;
    bool deep = false;
    int extraAttributes = 0; // integer attributes besides the required ones
    int textBytes = 0;        // a text attribute "notes" of this many bytes
};

// An OpenEXR file of the layout, its samples random in [0, 1] (a seeded
// noise), deep files of one sample a pixel.
Bytes exr(const ExrLayout& layout, unsigned seed);
// An OpenEXR file of the layout holding the image (CV_32F, continuous, one
// channel for each of the layout's, of its size).
Bytes exrOfImage(const ExrLayout& layout, const cv::Mat& image);
// The header of a scan-line OpenEXR file of the layout and its table of
// chunks, without pixels: a file that declares what it does not hold.
Bytes exrHeaderOnly(const ExrLayout& layout);
// The OpenEXR file with the size field of its attribute "notes" set to size.
Bytes withNotesSize(const Bytes& exr, int size);

// Writes the bytes to path and makes the file size bytes long without
// storing its rest (a sparse file of zeros after the bytes).
void writeSparse(const std::string& path, const Bytes& bytes, long long size);
}
