/*
 * Fills matrices with values drawn from a generator, either the caller's, which moves on with each
 * call, or a local one started from a seed. The same generator state and arguments give the same
 * image again.
 */
#include "support/RandomImage.h"

#include "support/ElementAccess.h"

cv::Mat RandomImage::uniform(cv::RNG& rng, int rows, int cols, int type, double low, double high)
{
    cv::Mat image(rows, cols, type);
    rng.fill(image, cv::RNG::UNIFORM, low, high);
    return image;
}

cv::Mat RandomImage::uniform(int rows, int cols, int type, std::uint64_t seed, double low, double high)
{
    cv::RNG rng(seed);
    return uniform(rng, rows, cols, type, low, high);
}

cv::Mat RandomImage::ofRandomSize(cv::RNG& rng, int type, int sideLimit)
{
    cv::Mat image(rng.uniform(1, sideLimit), rng.uniform(1, sideLimit), type);
    rng.fill(image, cv::RNG::UNIFORM, 0, 256);
    return image;
}

cv::Mat RandomImage::bytes(cv::RNG& rng, int rows, int cols, int type)
{
    cv::Mat image(rows, cols, type);
    for (int r = 0; r < rows; ++r) {
        uchar* row = image.ptr(r);
        // Counts bytes, not elements: 5 columns of three-channel floats take 5 * 12 = 60 draws per
        // row.
        for (std::size_t i = 0; i < cols * image.elemSize(); ++i) {
            row[i] = static_cast<uchar>(rng.uniform(0, 256));
        }
    }
    return image;
}

cv::Mat RandomImage::overDepthRange(cv::RNG& rng, int rows, int cols, int type, bool small, double zeroShare)
{
    const int depth = CV_MAT_DEPTH(type);
    // These bounds stand for the depths that the switch does not list, the float ones.
    double low = -1000.0;
    double high = 1000.0;
    switch (depth) {
    case CV_8U: low = 0; high = 255; break;
    case CV_8S: low = -128; high = 127; break;
    case CV_16U: low = 0; high = 65535; break;
    case CV_16S: low = -32768; high = 32767; break;
    case CV_32S: low = small ? -1000 : -1000000; high = -low; break;
    default: break;
    }
    cv::Mat image(rows, cols, type);
    const int perRow = cols * image.channels();
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < perRow; ++i) {
            // The first draw decides whether the element is zero, and a second is made only when
            // it is not, so zeroShare also shifts the values that follow.
            const double value = rng.uniform(0.0, 1.0) < zeroShare ? 0.0 : rng.uniform(low, high);
            // Saturating rounds to the depth, so 254.7 becomes 255 in 8U and the top value can be
            // reached although the draw excludes it.
            ElementAccess::write(image, r, i, ElementAccess::saturate(depth, value));
        }
    }
    return image;
}
