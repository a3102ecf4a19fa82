#pragma once

#include "samples/JpegWriter.h"
#include "samples/TiffWriter.h"

#include <gtest/gtest.h>

#include "lumivex/Capture/ImageHeader.h"

#include <opencv2/core.hpp>

#include <string>
#include <vector>

// PNG, JPEG and TIFF files of every layout their libraries write, made by
// libpng, libjpeg and libtiff themselves, and the checks that the readers
// decode a file (of any format) to exactly the pixels OpenCV's own decoder
// gives for it.
namespace CodecSamples
{
using Bytes = std::vector<unsigned char>;

struct PngLayout
{
    int colourType; // a PNG_COLOR_TYPE_* value
    int bitDepth;
    bool interlaced;
    bool transparency; // a tRNS chunk (palette, grey and RGB only)
    bool ancillary;    // text, compressed text, gamma, significant bits, background, time, resolution, a private chunk
};

// The samples in PNG order (R, G, B, alpha; palette indices for a palette
// image), of type CV_8U for depths up to 8 and CV_16U for 16, with the
// channels the colour type has; a palette image gets seeded random colours.
Bytes png(const cv::Mat& samples, const PngLayout& layout, unsigned seed);
// A PNG of the layout of rows x cols seeded random samples.
Bytes randomPng(int rows, int cols, const PngLayout& layout, unsigned seed);

using JpegLayout = JpegWriter::Layout;

// The image (CV_8UC1 grey, CV_8UC3 RGB or CV_8UC4 CMYK, as inColourSpace says)
// at quality 85.
Bytes jpeg(const cv::Mat& image, const JpegLayout& layout);

// The header ImageHeader reads from the bytes; a default one (of no size)
// when it reads none.
ImageHeader headerOf(const Bytes& encoded);

struct TiffLayout
{
    TiffWriter::Layout file;
    int samples;     // per pixel
    int alpha;       // 0, or the EXTRASAMPLE_* kind of the last sample
    int orientation; // an ORIENTATION_* value
};

// The samples (as TiffWriter takes them) in the layout; a palette image gets
// seeded random colours, a JPEG one quality 90 (and is stored as YCbCr from
// RGB when its photometric is YCbCr).
Bytes tiff(const cv::Mat& samples, const TiffLayout& layout, unsigned seed);
// A TIFF of the layout of rows x cols seeded random samples.
Bytes randomTiff(int rows, int cols, const TiffLayout& layout, unsigned seed);

// The encoded file cut short at a random length (for an even variant) or
// with one random byte changed (odd): a broken file as a reader meets one.
Bytes cutOrFlipped(const Bytes& encoded, int variant, cv::RNG& random);

// Success when ImageRead reads the encoded file (written to path) to the
// pixels cv::imdecode gives for it (a grey image as three equal channels),
// or both find no image.
testing::AssertionResult readAsOpenCVDecodes(const Bytes& encoded, const std::string& path);
// Success when ImageRead finds no image in the encoded file, or the pixels
// cv::imdecode gives for it: for broken files that OpenCV's decoder makes up
// pixels for.
testing::AssertionResult readAsOpenCVDecodesOrNotAtAll(const Bytes& encoded, const std::string& path);
}
