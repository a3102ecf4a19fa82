#pragma once

#include <opencv2/core/mat.hpp>

#include <vector>

// JPEG files written through libjpeg in the layouts it writes: any stored
// colour space and sampling of the first component, in one scan or several,
// with Huffman or arithmetic coding. The decoder tests and the benchmarks
// make theirs with it.
namespace JpegWriter
{
using Bytes = std::vector<unsigned char>;

struct Layout
{
    int inColourSpace;      // a J_COLOR_SPACE of the image given: grey, RGB or CMYK
    int storedColourSpace;  // the J_COLOR_SPACE the file stores
    int horizontalSampling; // of the first component
    int verticalSampling;
    bool progressive;
    bool arithmetic;
    int restartInterval; // in MCUs, 0 for none
};

// The image (CV_8UC1 grey, CV_8UC3 RGB or CV_8UC4 CMYK, as inColourSpace
// says) at the quality (1 to 100).
Bytes write(const cv::Mat& image, const Layout& layout, int quality);
}
