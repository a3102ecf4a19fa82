#include "lumivex/Filters/Denoise.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <algorithm>

Denoise::Denoise(int radius, double minRatio, int level, Denoise::DenoiseType denoiseType)
    : InPlaceFilter(UNIT_CONSTRUCT_STRING, "img"), radius(radius), level(level), minRatio(minRatio),
      denoiseType(denoiseType)
{
}

Denoise::~Denoise() = default;

double Denoise::Tally::ratio() const
{
    return counted == 0 ? 0.0 : static_cast<double>(bright) / static_cast<double>(counted);
}

void Denoise::tally(const cv::Mat& image, long long x0, long long x1, long long y0, long long y1, Tally& t) const
{
    // Bounds in long long: a radius near INT_MAX must not overflow.
    const int left = static_cast<int>(std::max(x0, 0LL));
    const int right = static_cast<int>(std::min(x1, static_cast<long long>(image.cols)));
    const int top = static_cast<int>(std::max(y0, 0LL));
    const int bottom = static_cast<int>(std::min(y1, static_cast<long long>(image.rows)));
    for (int cy = top; cy < bottom; ++cy) {
        const uchar* row = image.ptr<uchar>(cy);
        for (int cx = left; cx < right; ++cx) {
            ++t.counted;
            if (row[cx] > level) {
                ++t.bright;
            }
        }
    }
}

double Denoise::getFullNeighborhoodRatio(int x, int y, cv::Mat* image)
{
    Tally t;
    if (image != nullptr) {
        tally(*image, static_cast<long long>(x) - radius, static_cast<long long>(x) + radius,
              static_cast<long long>(y) - radius, static_cast<long long>(y) + radius, t);
    }
    return t.ratio();
}

double Denoise::getCrossNeighborhoodRatio(int x, int y, cv::Mat* image)
{
    Tally t;
    if (image != nullptr) {
        tally(*image, static_cast<long long>(x) - radius, static_cast<long long>(x) + radius, y, y + 1LL, t);
        tally(*image, x, x + 1LL, static_cast<long long>(y) - radius, static_cast<long long>(y) + radius, t);
    }
    return t.ratio();
}

void Denoise::checkInput(ImageValidator& validator)
{
    // The windows read one byte per pixel, which only 8-bit images hold.
    validator.oneChannel().hasType(CV_8UC1);
}

QString Denoise::refusal(const cv::Mat&) const
{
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
            if (ratio > minRatio) {
                dst.at<uchar>(y, x) = src->at<uchar>(y, x);
            }
        }
    }
    return dst;
}
