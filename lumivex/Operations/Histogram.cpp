/*
 * Counts the values of channel 0 into 256 bins, scales the counts to bar heights and draws them.
 * The public calls end in the two-argument getHistogram, which has refuses check the inputs,
 * barHeights count and one of the two chart functions draw into the unit's own result.
 * getRepresentation goes the opposite way and reads the heights back from a plain chart's pixels.
 * The size, bar position and white value of plainChart must therefore change together with that
 * reader.
 */
#include "lumivex/Operations/Histogram.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/imgproc.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int levels = HistogramRepresentation::levels;
constexpr int chartHeight = 256;

// Bar heights: each count scaled so that the largest bin is 256 pixels high,
// halves rounded to even. Nothing counted gives no bars at all.
std::vector<int> barHeights(const cv::Mat& image, const cv::Mat& mask)
{
    // This shares the caller's pixels. A conversion allocates a new buffer because the depth
    // differs, so the image itself is never changed.
    cv::Mat counted = image;
    const int depth = image.depth();
    if (depth != CV_8U && depth != CV_16U && depth != CV_32F) {
        // The histogram search takes only these depths; the same bins are
        // found on a float copy.
        image.convertTo(counted, CV_32F);
    }
    const int channels[] = {0};
    const int bins[] = {levels};
    // The upper bound is exclusive and each bin is one wide: 255.7 falls in bin 255, while 256, a
    // 16-bit 300 or a negative value is not counted.
    const float range[] = {0.0f, 256.0f};
    const float* ranges[] = {range};
    cv::Mat hist;
    cv::calcHist(&counted, 1, channels, mask, hist, 1, bins, ranges, true, false);

    double maxCount = 0.0;
    cv::minMaxLoc(hist, nullptr, &maxCount);
    std::vector<int> heights(levels, 0);
    // This happens when the mask selects nothing or every value lies outside the range; returning
    // here avoids a division by zero.
    if (maxCount <= 0.0) {
        return heights;
    }
    for (int i = 0; i < levels; ++i) {
        // With a largest count of 200, a count of 50 gives 64. With a largest count of 1000, a
        // count of 1 gives 0.256, which rounds to no bar.
        heights[i] = cvRound(hist.at<float>(i) * 256.0 / maxCount);
    }
    return heights;
}

// A height of 0 puts both ends of the line in row 256, where it is clipped away and the column
// stays black.
cv::Mat plainChart(const std::vector<int>& heights)
{
    cv::Mat chart(chartHeight, levels, CV_8UC1, cv::Scalar(0));
    for (int i = 0; i < levels; ++i) {
        // Row 256 lies below the chart: the bar is exactly h pixels high.
        cv::line(chart, cv::Point(i, chartHeight - heights[i]), cv::Point(i, chartHeight), cv::Scalar(255), 1,
                 cv::LINE_8);
    }
    return chart;
}

void label(cv::Mat& chart, int value, cv::Point bottomLeft, const cv::Scalar& colour)
{
    cv::putText(chart, std::to_string(value), bottomLeft, cv::FONT_HERSHEY_SCRIPT_SIMPLEX, 0.4, colour, 1,
                cv::LINE_8);
}

// The baseline, row 296, is inside this chart, so a bar covers one row more than its height and an
// empty bin still shows one white pixel.
cv::Mat detailedChart(const std::vector<int>& heights)
{
    const cv::Scalar majorGrid(90, 90, 90);
    const cv::Scalar minorGrid(60, 60, 60);
    const cv::Scalar red(0, 0, 255);
    const cv::Scalar white(255, 255, 255);
    const int left = 50;
    const int top = 40;
    const int bottom = 296;

    cv::Mat chart(336, 356, CV_8UC3, cv::Scalar(0, 0, 0));
    auto line = [&chart](cv::Point from, cv::Point to, const cv::Scalar& colour) {
        cv::line(chart, from, to, colour, 1, cv::LINE_8);
    };

    for (int y = top; y <= bottom; ++y) {
        // Row 296 is height 0 and row 40 is height 256, so the line for 250 lies in row 46.
        const int v = bottom - y;
        // Multiples of 50 also divide by 10 and 5, so the coarsest step must be tested first.
        if (v % 50 == 0) {
            line(cv::Point(left, y), cv::Point(306, y), majorGrid);
            line(cv::Point(30, y), cv::Point(left, y), red);
            label(chart, v, cv::Point(5, y + 2), red);
        } else if (v % 10 == 0) {
            line(cv::Point(left, y), cv::Point(306, y), minorGrid);
            line(cv::Point(40, y), cv::Point(left, y), red);
        } else if (v % 5 == 0) {
            line(cv::Point(45, y), cv::Point(left, y), red);
        }
    }

    for (int i = 0; i < levels; ++i) {
        const int x = left + i;
        if (i % 50 == 0) {
            line(cv::Point(x, top), cv::Point(x, bottom), majorGrid);
            line(cv::Point(x, bottom), cv::Point(x, 316), red);
            label(chart, i, cv::Point(x + 1, 326), red);
        } else if (i % 10 == 0) {
            line(cv::Point(x, top), cv::Point(x, bottom), minorGrid);
            line(cv::Point(x, bottom), cv::Point(x, 306), red);
        } else if (i % 5 == 0) {
            line(cv::Point(x, bottom), cv::Point(x, 301), red);
        }
        // Drawn after the grid so that the bar covers it.
        line(cv::Point(x, bottom - heights[i]), cv::Point(x, bottom), white);
    }
    return chart;
}
}

Histogram::Histogram(bool detailed) : detailed(detailed) {}

Histogram::~Histogram() = default;

// The unit computes whatever its status, so its refusals are decided on the
// inputs alone; the validator only words the first message.
bool Histogram::refuses(ImgOpenCV* image, ImgOpenCV* mask)
{
    if (image == nullptr) {
        ImageValidator(image, this, "image").notNull();
        return true;
    }
    // The mask must not be null here; getHistogram sends a null mask to its other overload first.
    const cv::Mat* maskData = mask->getDataConst();
    if (maskData->empty()) {
        return false;
    }
    const cv::Mat* imageData = image->getDataConst();
    if (maskData->type() != CV_8UC1 || maskData->rows != imageData->rows || maskData->cols != imageData->cols) {
        ImageValidator(mask, this, "mask").hasType(CV_8UC1).sameRowsCols(image, "image");
        return true;
    }
    return false;
}

ImgOpenCV* Histogram::getHistogram(ImgOpenCV* image, ImgOpenCV* mask)
{
    // The other overload calls back with a real, empty mask object, so this goes round only once.
    if (mask == nullptr) {
        return getHistogram(image);
    }
    if (refuses(image, mask)) {
        return nullptr;
    }
    const std::vector<int> heights = barHeights(*image->getDataConst(), *mask->getDataConst());
    // The caller gets the unit's own image, whose pixels the next successful call replaces.
    result->setImg(detailed ? detailedChart(heights) : plainChart(heights));
    return result.get();
}

ImgOpenCV* Histogram::getHistogram(ImgOpenCV* image)
{
    const std::unique_ptr<ImgOpenCV> noMask(new ImgOpenCV);
    return getHistogram(image, noMask.get());
}

ImgOpenCV* Histogram::calculate(ImgOpenCV* image)
{
    return getHistogram(image);
}

ImgOpenCV* Histogram::calculate(ImgOpenCV* image, ImgOpenCV* mask)
{
    return getHistogram(image, mask);
}

HistogramRepresentation Histogram::getRepresentation(ImgOpenCV* image, ImgOpenCV* mask)
{
    Histogram histogram(false);
    ImgOpenCV* chart = mask != nullptr ? histogram.getHistogram(image, mask) : histogram.getHistogram(image);
    HistogramRepresentation representation;
    // A refused input leaves the zeros set by the constructor.
    if (chart == nullptr) {
        return representation;
    }
    const cv::Mat* pixels = chart->getDataConst();
    for (int i = 0; i < levels; ++i) {
        for (int j = 0; j < chartHeight; ++j) {
            // The first white pixel from the top marks the bar's end: row 192 gives 64 and row 0
            // gives 256. Without the break, lower rows of the bar would overwrite the height.
            if (pixels->at<uchar>(j, i) > 250) {
                representation.values[i] = chartHeight - j;
                break;
            }
        }
    }
    return representation;
}
