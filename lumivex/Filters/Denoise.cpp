/*
 * Blanks the pixels whose surroundings hold too small a share of bright ones. filter starts from
 * an all-zero result and asks one of the two ratio methods, chosen by denoiseType, about each
 * pixel; both add clipped rectangles to a Tally and return its ratio. The ratios are read from the
 * source while kept pixels go to a separate matrix, so one decision cannot influence the next.
 */
#include "lumivex/Filters/Denoise.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <algorithm>

namespace
{
// A window bound in long long, where a radius near INT_MAX cannot
// overflow, moved into 0 .. n.
int clampedBound(long long bound, int n)
{
    return static_cast<int>(std::min(std::max(bound, 0LL), static_cast<long long>(n)));
}
}

Denoise::Denoise(int radius, double minRatio, int level, Denoise::DenoiseType denoiseType)
    : InPlaceFilter(UNIT_CONSTRUCT_STRING, "img"), radius(radius), level(level), minRatio(minRatio),
      denoiseType(denoiseType)
{
}

Denoise::~Denoise() = default;

double Denoise::Tally::ratio() const
{
    // A window wholly outside the image counts nothing, and 0 / 0 would give NaN.
    return counted == 0 ? 0.0 : static_cast<double>(bright) / static_cast<double>(counted);
}

void Denoise::tally(const cv::Mat& image, long long x0, long long x1, long long y0, long long y1, Tally& counts) const
{
    // The upper bounds are exclusive, so a window beyond the image becomes an empty loop: with 10
    // columns, 12 to 16 turns into 10 to 10.
    const int left = clampedBound(x0, image.cols);
    const int right = clampedBound(x1, image.cols);
    const int top = clampedBound(y0, image.rows);
    const int bottom = clampedBound(y1, image.rows);
    for (int cy = top; cy < bottom; ++cy) {
        const uchar* row = image.ptr<uchar>(cy);
        for (int cx = left; cx < right; ++cx) {
            ++counts.counted;
            if (row[cx] > level) {
                ++counts.bright;
            }
        }
    }
}

double Denoise::getFullNeighborhoodRatio(int x, int y, cv::Mat* image)
{
    Tally counts;
    if (image != nullptr) {
        // Widened before the radius is applied, so the sum cannot overflow int. With radius 2 an
        // unclipped window holds 4 x 4 = 16 pixels; at x = 0 only columns 0 and 1 remain of -2 to
        // 1.
        tally(*image, static_cast<long long>(x) - radius, static_cast<long long>(x) + radius,
              static_cast<long long>(y) - radius, static_cast<long long>(y) + radius, counts);
    }
    return counts.ratio();
}

double Denoise::getCrossNeighborhoodRatio(int x, int y, cv::Mat* image)
{
    Tally counts;
    if (image != nullptr) {
        // Both segments go into one Tally: radius 2 counts 4 + 4 = 8 away from the border, so a
        // lone bright pixel scores 2 / 8 = 0.25, against 1 / 16 in the square window.
        tally(*image, static_cast<long long>(x) - radius, static_cast<long long>(x) + radius, y, y + 1LL, counts);
        tally(*image, x, x + 1LL, static_cast<long long>(y) - radius, static_cast<long long>(y) + radius, counts);
    }
    return counts.ratio();
}

void Denoise::checkInput(ImageValidator& validator)
{
    // The windows read one byte per pixel, which only 8-bit images hold.
    validator.oneChannel().hasType(CV_8UC1);
}

QString Denoise::refusal(const cv::Mat&) const
{
    // A cast can bring in other values of the enum, which filter would treat as the cross window.
    if (denoiseType == FullNeighborhood || denoiseType == CrossNeighborhood) {
        return QString();
    }
    return "Unknown denoise type in Denoise::filter() method";
}

cv::Mat Denoise::filter(ImgOpenCV* input)
{
    cv::Mat* src = input->getData();
    cv::Mat dst = cv::Mat::zeros(src->size(), src->type());
    // An empty window (radius 0 or less) keeps no pixel, whatever minRatio.
    if (radius <= 0) {
        return dst;
    }
    for (int x = 0; x < src->cols; ++x) {
        for (int y = 0; y < src->rows; ++y) {
            const double ratio = denoiseType == FullNeighborhood ? getFullNeighborhoodRatio(x, y, src)
                                                                 : getCrossNeighborhoodRatio(x, y, src);
            // Strictly more: a ratio of 0.25 with minRatio 0.25 leaves the pixel 0, and a minRatio
            // of 1 or more blanks the whole image.
            if (ratio > minRatio) {
                dst.at<uchar>(y, x) = src->at<uchar>(y, x);
            }
        }
    }
    return dst;
}
