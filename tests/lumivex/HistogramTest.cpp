/*
 * Holds the charts and bar values made by Histogram to counts made separately in the test. A plain
 * chart (constructed with false) is a 256 by 256 grey image whose columns are read back as bar
 * heights, and the static getRepresentation must give the same numbers. A detailed chart
 * (constructed with true) is a 356 by 336 colour image probed at chosen pixels. The Histogram owns
 * its chart and draws into it again on the next call, so tests clone the matrix when it must
 * outlast either. Later tests cover counts that come out empty, refused arguments, unusual depths
 * and the release of owned objects.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/Histogram.h"
#include "lumivex/Operations/HistogramRepresentation.h"
#include "samples/CounterSnapshot.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <array>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

namespace
{
// Status messages start with this text and a colon. HistogramRefusal compares the whole string, so
// it has to match to the letter.
const QString unitName = "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING)";
// Value-initialised to zeros: the expected result both when nothing is counted and when a call is
// refused.
const std::array<int, 256> noBars{};

// A one-row image holding `count` pixels of each listed level.
ImgOpenCV levelsImage(const std::vector<std::pair<int, int>>& countsOfLevels)
{
    std::vector<uchar> pixels;
    for (const auto& [level, count] : countsOfLevels) {
        pixels.insert(pixels.end(), count, static_cast<uchar>(level));
    }
    // The vector becomes an N by 1 column, which reshape turns into one row. The true makes the
    // matrix copy the pixels, as the vector ends with this function.
    return ImgOpenCV(cv::Mat(pixels, true).reshape(1, 1));
}

// The height of every bar as the chart defines it, from counts made here.
std::array<int, 256> expectedHeights(const cv::Mat& image, const cv::Mat& mask)
{
    // Doubles keep the scaling below from being an integer division.
    std::array<double, 256> counts{};
    for (int r = 0; r < image.rows; ++r) {
        for (int c = 0; c < image.cols; ++c) {
            // An empty mask selects the whole image; otherwise a non-zero mask value selects the
            // pixel. Both matrices are read as uchar, so they must be 8-bit with one channel.
            if (mask.empty() || mask.at<uchar>(r, c) != 0) {
                counts[image.at<uchar>(r, c)] += 1;
            }
        }
    }
    double maxCount = 0;
    for (double count : counts) {
        maxCount = std::max(maxCount, count);
    }
    std::array<int, 256> heights{};
    for (int i = 0; i < 256; ++i) {
        // The largest count gets 256 and the rest are scaled to it: with a maximum of 12, a count
        // of 5 gives 106.67 and so 107. nearbyint takes halves to the even number in the default
        // rounding mode. The test on maxCount avoids 0/0 when nothing was counted.
        heights[i] = maxCount > 0 ? static_cast<int>(std::nearbyint(counts[i] * 256.0 / maxCount)) : 0;
    }
    return heights;
}

// Bar heights read from a plain chart: the white pixels of each column,
// which must stand at its bottom.
std::array<int, 256> barsOfPlainChart(const cv::Mat& chart)
{
    std::array<int, 256> bars{};
    for (int i = 0; i < 256; ++i) {
        const cv::Mat column = chart.col(i);
        // The count alone would accept a bar with gaps or one hanging from the top, so the loop
        // below checks the position of the white pixels too.
        bars[i] = cv::countNonZero(column);
        for (int j = 0; j < 256; ++j) {
            // Row 0 is the top. A height of 3 demands 255 in rows 253 to 255 and 0 above; a height
            // of 0 demands a black column.
            const uchar expected = j >= 256 - bars[i] ? 255 : 0;
            EXPECT_EQ(column.at<uchar>(j), expected) << "column " << i << " row " << j;
        }
    }
    return bars;
}

// Copies the values into a std::array, which EXPECT_EQ compares element by element. Both pointers
// go through unchanged, so callers can also test null arguments with it.
std::array<int, 256> representationValues(ImgOpenCV* image, ImgOpenCV* mask)
{
    const HistogramRepresentation representation = Histogram::getRepresentation(image, mask);
    std::array<int, 256> values{};
    std::copy(std::begin(representation.values), std::end(representation.values), values.begin());
    return values;
}
}

TEST(Histogram, OneGreyLevelGetsTheFullBarAndNothingElse)
{
    ImgOpenCV image(cv::Mat(4, 5, CV_8UC1, cv::Scalar(7)));
    Histogram histogram(false);
    ImgOpenCV* chart = histogram.getHistogram(&image);
    // Stops the test here, since the following lines dereference the chart.
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->getDataConst()->type(), CV_8UC1);
    EXPECT_EQ(chart->getDataConst()->size(), cv::Size(256, 256));
    std::array<int, 256> expected{};
    // All 20 pixels share level 7, so its count is also the largest and fills the whole height.
    expected[7] = 256;
    EXPECT_EQ(barsOfPlainChart(*chart->getDataConst()), expected);
    EXPECT_EQ(representationValues(&image, nullptr), expected);
    EXPECT_EQ(histogram.getStatus(), 0);
}

TEST(Histogram, BarHeightsRoundHalvesToEven)
{
    // 512 is the largest count: a count of n gives n / 2 pixels.
    ImgOpenCV image = levelsImage({{10, 512}, {20, 1}, {30, 3}, {40, 5}, {50, 7}, {60, 256}});
    const std::array<int, 256> values = representationValues(&image, nullptr);
    // Counts 1, 3, 5 and 7 scale to 0.5, 1.5, 2.5 and 3.5, which become 0, 2, 2 and 4. Rounding
    // halves up would give 1, 2, 3 and 4, so levels 20 and 40 tell the two rules apart.
    const std::vector<std::pair<int, int>> heightOfLevel = {{10, 256}, {20, 0}, {30, 2}, {40, 2}, {50, 4}, {60, 128}};
    for (const auto& [level, height] : heightOfLevel) {
        EXPECT_EQ(values[level], height) << "level " << level;
    }
}

TEST(Histogram, ChartAndRepresentationMatchCountsMadeByHandOnRandomImages)
{
    // The fixed seed gives the same images on each run, so a failure can be repeated.
    cv::RNG rng(20240611);
    for (int round = 0; round < 6; ++round) {
        // The upper bound is exclusive: sizes run from 1 to 59, and single rows or columns can
        // occur.
        const int rows = rng.uniform(1, 60);
        const int cols = rng.uniform(1, 60);
        cv::Mat pixels(rows, cols, CV_8UC1);
        // A narrow range makes large counts, a wide one many small bars.
        rng.fill(pixels, cv::RNG::UNIFORM, 0, round % 2 == 0 ? 256 : 12);
        cv::Mat maskPixels(rows, cols, CV_8UC1);
        // Mask values are 0 or 1, so about half the pixels are selected. Should a tiny mask select
        // none, both sides of the masked comparison give zeros.
        rng.fill(maskPixels, cv::RNG::UNIFORM, 0, 2);
        ImgOpenCV image(pixels);
        ImgOpenCV mask(maskPixels);

        Histogram histogram(false);
        EXPECT_EQ(barsOfPlainChart(*histogram.getHistogram(&image)->getDataConst()),
                  expectedHeights(pixels, cv::Mat()));
        EXPECT_EQ(representationValues(&image, nullptr), expectedHeights(pixels, cv::Mat()));
        EXPECT_EQ(representationValues(&image, &mask), expectedHeights(pixels, maskPixels));
    }
}

TEST(Histogram, CountsOnlyWhereTheMaskIsSet)
{
    cv::Mat pixels(2, 4, CV_8UC1, cv::Scalar(1));
    pixels.colRange(2, 4).setTo(200);
    cv::Mat maskPixels(2, 4, CV_8UC1, cv::Scalar(0));
    // The value 9 shows that a mask pixel need not be 1 or 255 to select. Only the right half,
    // level 200, is then counted.
    maskPixels.colRange(2, 4).setTo(9);
    ImgOpenCV image(pixels);
    ImgOpenCV mask(maskPixels);

    const std::array<int, 256> values = representationValues(&image, &mask);
    EXPECT_EQ(values[200], 256);
    EXPECT_EQ(values[1], 0);
    // Without the mask each level has four pixels. They tie for the largest count, and both bars
    // reach the full height.
    const std::array<int, 256> unmasked = representationValues(&image, nullptr);
    EXPECT_EQ(unmasked[1], 256);
    EXPECT_EQ(unmasked[200], 256);
}

TEST(Histogram, EveryWayOfGivingNoMaskDrawsTheSameChart)
{
    cv::Mat pixels(3, 3, CV_8UC1);
    // The content doesn't matter, because the charts are compared only with each other.
    cv::randu(pixels, 0, 256);
    ImgOpenCV image(pixels);
    // Holds an empty matrix: a mask object that exists but has no pixels, unlike the null pointer
    // passed below.
    ImgOpenCV noMatrix;
    for (bool detailed : {false, true}) {
        Histogram histogram(detailed);
        // Cloned because the next call draws into the same chart object; without the copies the
        // comparisons would look at one matrix several times.
        const cv::Mat withoutMask = histogram.getHistogram(&image)->getDataConst()->clone();
        const cv::Mat emptyMask = histogram.getHistogram(&image, &noMatrix)->getDataConst()->clone();
        const cv::Mat nullMask = histogram.calculate(&image, nullptr)->getDataConst()->clone();
        const cv::Mat viaCalculate = histogram.calculate(&image)->getDataConst()->clone();
        // NORM_INF is the largest difference of any element, so 0 means the charts are identical.
        EXPECT_EQ(cv::norm(withoutMask, emptyMask, cv::NORM_INF), 0);
        EXPECT_EQ(cv::norm(withoutMask, nullMask, cv::NORM_INF), 0);
        EXPECT_EQ(cv::norm(withoutMask, viaCalculate, cv::NORM_INF), 0);
    }
}

TEST(Histogram, EveryCallReturnsTheSameChartObjectWithTheNewChart)
{
    ImgOpenCV dark(cv::Mat(2, 2, CV_8UC1, cv::Scalar(0)));
    ImgOpenCV bright(cv::Mat(2, 2, CV_8UC1, cv::Scalar(255)));
    Histogram histogram(false);
    // The calls go through the interface, which checks that getHistogram and calculate both reach
    // this object's one chart.
    iHistogram* operation = &histogram;
    ImgOpenCV* first = operation->getHistogram(&dark);
    EXPECT_EQ(cv::countNonZero(first->getDataConst()->col(0)), 256);
    ImgOpenCV* second = operation->calculate(&bright);
    EXPECT_EQ(first, second);
    // Level 0 had the full bar in the first chart. Its column must now be empty, so the old
    // drawing is cleared and not drawn over.
    EXPECT_EQ(cv::countNonZero(first->getDataConst()->col(0)), 0);
    EXPECT_EQ(cv::countNonZero(first->getDataConst()->col(255)), 256);
    EXPECT_EQ(operation->getUnit(), static_cast<Unit*>(&histogram));
}

namespace
{
// One probe of the detailed chart: x is the column, y the row, and the colour is in OpenCV's blue,
// green, red order.
struct Pixel
{
    const char* title;
    int x;
    int y;
    cv::Vec3b colour;

    // GoogleTest finds this function by argument lookup and prints the title in place of the raw
    // bytes of the struct.
    friend void PrintTo(const Pixel& p, std::ostream* os) { *os << p.title; }
};

const cv::Vec3b black(0, 0, 0);
const cv::Vec3b white(255, 255, 255);
const cv::Vec3b red(0, 0, 255);
const cv::Vec3b majorGrid(90, 90, 90);
const cv::Vec3b minorGrid(60, 60, 60);

class DetailedChart : public testing::TestWithParam<Pixel>
{
protected:
    // Level 100 fills its bar; every other level counts nothing.
    static cv::Mat chartOfLevel100()
    {
        ImgOpenCV image(cv::Mat(3, 3, CV_8UC1, cv::Scalar(100)));
        Histogram histogram(true);
        // The clone is needed because the chart goes away with the local Histogram on return.
        return histogram.getHistogram(&image)->getDataConst()->clone();
    }
};
}

TEST_P(DetailedChart, DrawsEachPixelInItsColour)
{
    const cv::Mat chart = chartOfLevel100();
    // Reading a pixel as Vec3b is valid only for this type, and the probes must lie inside this
    // size, so a mismatch ends the test first.
    ASSERT_EQ(chart.type(), CV_8UC3);
    ASSERT_EQ(chart.size(), cv::Size(356, 336));
    // The matrix is addressed by row and then column, hence y before x.
    EXPECT_EQ(chart.at<cv::Vec3b>(GetParam().y, GetParam().x), GetParam().colour);
}

// Level i stands in column 50 + i and value v on row 296 - v. Level 100 is therefore column 150,
// and its bar runs from row 40 (296 - 256) to row 296. An empty level still shows its pixel on row
// 296. Ticks at multiples of 50, 10 and 5 reach 20, 10 and 5 pixels out from the axes: the value
// tick of 50 gets to column 30 and the level tick of 50 to row 316.
INSTANTIATE_TEST_SUITE_P(
    GridTicksAndBars, DetailedChart,
    testing::Values(Pixel{"full bar top", 150, 40, white}, Pixel{"full bar bottom", 150, 296, white},
                    Pixel{"above full bar", 150, 39, black}, Pixel{"empty level shows one pixel", 53, 296, white},
                    Pixel{"above empty level", 53, 295, black}, Pixel{"major grid vertical", 100, 100, majorGrid},
                    Pixel{"minor grid vertical", 60, 100, minorGrid},
                    Pixel{"major grid horizontal", 53, 246, majorGrid},
                    Pixel{"minor grid horizontal", 53, 286, minorGrid}, Pixel{"grid ends at 306", 307, 246, black},
                    Pixel{"value tick of 50", 30, 246, red}, Pixel{"value tick of 10", 40, 286, red},
                    Pixel{"value tick of 10 is short", 39, 286, black}, Pixel{"value tick of 5", 45, 291, red},
                    Pixel{"no tick at 4", 47, 292, black}, Pixel{"level tick of 50", 100, 316, red},
                    Pixel{"level tick of 10", 60, 306, red}, Pixel{"level tick of 10 is short", 60, 307, black},
                    Pixel{"level tick of 5", 55, 301, red}, Pixel{"no level tick at 3", 53, 297, black}));

TEST(HistogramDetailedChart, LabelsStandWhereTheyAreWritten)
{
    ImgOpenCV image(cv::Mat(3, 3, CV_8UC1, cv::Scalar(100)));
    Histogram histogram(true);
    const cv::Mat chart = histogram.getHistogram(&image)->getDataConst()->clone();
    cv::Mat redPixels;
    // Equal lower and upper bounds keep only pure red, the colour of ticks and labels, so grid and
    // bars drop out of the counts.
    cv::inRange(chart, cv::Scalar(0, 0, 255), cv::Scalar(0, 0, 255), redPixels);
    // Value labels 250 .. 0 end on rows 48 .. 298 left of the ticks.
    for (int baseline : {48, 98, 148, 198, 248, 298}) {
        // Covers columns 5 to 29, so the long tick reaching column 30 can't pass for a label. The
        // check asks for some red there and doesn't read the digits.
        EXPECT_GT(cv::countNonZero(redPixels(cv::Rect(5, baseline - 9, 25, 10))), 0) << "baseline " << baseline;
    }
    EXPECT_EQ(cv::countNonZero(redPixels(cv::Rect(0, 0, 30, 30))), 0);
    // Grey-level labels 0 .. 250 stand below the axis.
    for (int x : {51, 101, 151, 201, 251, 301}) {
        // The rectangle starts on row 317, just below the end of the long ticks on row 316. Each x
        // is one column right of its level: level 50 is column 100, so its label is sought from
        // 101.
        EXPECT_GT(cv::countNonZero(redPixels(cv::Rect(x, 317, 8, 10))), 0) << "x " << x;
    }
}

namespace
{
// An image and mask pair that leaves every count at zero.
struct NothingCounted
{
    const char* title;
    ImgOpenCV image;
    ImgOpenCV mask;

    friend void PrintTo(const NothingCounted& c, std::ostream* os) { *os << c.title; }
};

class HistogramOfNothing : public testing::TestWithParam<NothingCounted>
{
};
}

// No pixel counted: every bar is 0 high instead of 0/0 turned into a
// coordinate far outside the chart.
TEST_P(HistogramOfNothing, DrawsNoBars)
{
    // A copy, because getHistogram is given non-const pointers while GetParam returns a const
    // reference.
    NothingCounted c = GetParam();
    Histogram plain(false);
    ImgOpenCV* chart = plain.getHistogram(&c.image, &c.mask);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(cv::countNonZero(*chart->getDataConst()), 0);
    EXPECT_EQ(representationValues(&c.image, &c.mask), noBars);

    Histogram detailed(true);
    const cv::Mat chart3 = detailed.getHistogram(&c.image, &c.mask)->getDataConst()->clone();
    for (int i = 0; i < 256; ++i) {
        // In the detailed chart a bar of height 0 leaves one white pixel on the base row, and the
        // row above must not be white for any of the 256 levels.
        EXPECT_EQ(chart3.at<cv::Vec3b>(296, 50 + i), white);
        EXPECT_NE(chart3.at<cv::Vec3b>(295, 50 + i), white);
    }
    // Counting nothing is a valid result, not an error.
    EXPECT_EQ(plain.getStatus(), 0);
    EXPECT_EQ(detailed.getStatus(), 0);
}

// Three ways to count nothing: no pixels at all, a mask of zeros, and 16-bit pixels of level 300.
// The last shows that levels above 255 are left out and not added to bin 255.
INSTANTIATE_TEST_SUITE_P(
    EmptyCounts, HistogramOfNothing,
    testing::Values(NothingCounted{"image without pixels", ImgOpenCV(), ImgOpenCV()},
                    NothingCounted{"mask selecting none", ImgOpenCV(cv::Mat(3, 3, CV_8UC1, cv::Scalar(5))),
                                   ImgOpenCV(cv::Mat(3, 3, CV_8UC1, cv::Scalar(0)))},
                    NothingCounted{"levels outside the bins", ImgOpenCV(cv::Mat(2, 2, CV_16UC1, cv::Scalar(300))),
                                   ImgOpenCV()}));

namespace
{
// One refused call; message is the part of the status text after the unit name and colon.
struct Refusal
{
    const char* title;
    bool nullImage;
    cv::Mat mask;
    const char* message;

    friend void PrintTo(const Refusal& c, std::ostream* os) { *os << c.title; }
};

class HistogramRefusal : public testing::TestWithParam<Refusal>
{
};
}

TEST_P(HistogramRefusal, ReportsStatusOneAndNoChart)
{
    const Refusal& c = GetParam();
    ImgOpenCV image(cv::Mat(4, 3, CV_8UC1, cv::Scalar(2)));
    ImgOpenCV mask(c.mask);
    Histogram histogram(false);
    // A good chart is drawn first, so that the refused call can be shown to leave it untouched.
    ImgOpenCV* earlier = histogram.getHistogram(&image);
    const cv::Mat earlierChart = earlier->getDataConst()->clone();

    EXPECT_EQ(histogram.getHistogram(c.nullImage ? nullptr : &image, &mask), nullptr);
    EXPECT_EQ(histogram.getStatus(), 1);
    EXPECT_EQ(histogram.getStatusMessage(), unitName + ": " + c.message);
    EXPECT_EQ(cv::norm(*earlier->getDataConst(), earlierChart, cv::NORM_INF), 0);
    // The static function has no unit to carry a status; a refusal shows only as zeros in all
    // bars.
    EXPECT_EQ(representationValues(c.nullImage ? nullptr : &image, &mask), noBars);

    // The unit has no checks of its own status: a good call still draws.
    EXPECT_EQ(histogram.getHistogram(&image), earlier);
}

// The masks are measured against a 4 by 3 image of type CV_8UC1. The last one has the right size,
// so only its type can fail: 16 is CV_8UC3 and 0 is CV_8UC1.
INSTANTIATE_TEST_SUITE_P(
    NullImageAndUnfitMasks, HistogramRefusal,
    testing::Values(Refusal{"null image", true, cv::Mat(), "image is NULL"},
                    Refusal{"mask of other rows", false, cv::Mat(3, 3, CV_8UC1, cv::Scalar(1)),
                            "mask rows count does not match(mask has 3 rows and image has 4 rows)"},
                    Refusal{"mask of other cols", false, cv::Mat(4, 5, CV_8UC1, cv::Scalar(1)),
                            "mask cols count does not match(mask has 5 cols and image has 3 cols)"},
                    Refusal{"colour mask", false, cv::Mat(4, 3, CV_8UC3, cv::Scalar(1, 1, 1)),
                            "mask has wrong type of image data(mask has type=16 instedOf type = 0)"}));

TEST(Histogram, CountsDepthsTheSearchDoesNotTakeWithoutThrowing)
{
    ImgOpenCV doubles(cv::Mat(2, 3, CV_64FC1, cv::Scalar(3.0)));
    // The value 3.0 falls in bin 3, and as the only level present it gets the full bar.
    EXPECT_EQ(representationValues(&doubles, nullptr)[3], 256);
    cv::Mat signedPixels(1, 4, CV_16SC1, cv::Scalar(-5));
    // One pixel is 40 and three stay at -5. Were the negative ones counted, they would be the
    // largest group and level 40 would get only 85 (256 / 3); the full 256 shows they are left
    // out.
    signedPixels.at<short>(0, 0) = 40;
    ImgOpenCV shorts(signedPixels);
    std::array<int, 256> expected{};
    expected[40] = 256;
    EXPECT_EQ(representationValues(&shorts, nullptr), expected);
}

TEST(Histogram, OwnsItsChartAndCountsUnderItsName)
{
    // Taken before the Histogram exists, so that the changes include both it and its chart.
    CounterSnapshot snapshot;
    iHistogram* histogram = new Histogram(true);
    EXPECT_EQ(snapshot.changes().value("Histogram"), 1);
    // The chart image is already allocated by the constructor, before any drawing call.
    EXPECT_EQ(snapshot.changes().value("ImgOpenCV"), 1);
    ImgOpenCV image(cv::Mat(2, 2, CV_8UC1, cv::Scalar(1)));
    histogram->getHistogram(&image);
    Histogram::getRepresentation(&image, nullptr);
    std::unique_ptr<HistogramRepresentation> heap(new HistogramRepresentation);
    EXPECT_EQ(snapshot.changes().value("HistogramRepresentation"), 1);
    heap.reset();
    // Deleting through the interface pointer must release the chart as well, or the final
    // comparison reports an ImgOpenCV left over.
    delete histogram;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
