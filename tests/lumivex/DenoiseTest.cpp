/*
 * Checks a filter that keeps a pixel when the share of bright pixels in a window around it exceeds
 * a minimum, and blackens it otherwise. A slow reference, one function for the share and one for
 * the whole image, is compared with the filter on random images. Further tests use shares worked
 * out by hand for the square and the cross window, then thresholds, empty windows and radii near
 * the limits of int. The rest covers refused input, the status kept between calls and the class
 * counter.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Filters/Denoise.h"
#include "samples/CounterSnapshot.h"
#include "support/InPlace.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"
#include "support/RefusedInput.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <climits>
#include <cmath>

using InPlace::filtered;
using PixelCompare::samePixels;

namespace
{
// The windows as written out: every position from r before the centre to
// r - 1 after it, those outside the image skipped; the cross visits the
// centre twice.
double naiveRatio(const cv::Mat& image, int x, int y, int r, int level, bool cross)
{
    int counted = 0;
    int bright = 0;
    // Positions outside the image add to neither count, so a window at the border takes its share
    // from fewer pixels. Bright means strictly above the level.
    const auto visit = [&](int cx, int cy) {
        if (cx >= 0 && cx < image.cols && cy >= 0 && cy < image.rows) {
            ++counted;
            bright += image.at<uchar>(cy, cx) > level ? 1 : 0;
        }
    };
    // Offsets run from -r to r - 1, so radius 2 visits 16 positions in the square and 8 in the
    // cross. With a radius of 0 or less the loops do not run at all.
    for (int i = -r; i < r; ++i) {
        if (cross) {
            visit(x + i, y);
        } else {
            for (int j = -r; j < r; ++j) {
                visit(x + i, y + j);
            }
        }
    }
    if (cross) {
        for (int j = -r; j < r; ++j) {
            visit(x, y + j);
        }
    }
    // NaN sets a window with no pixels apart from one with no bright pixels. It matters in
    // naiveDenoise, where NaN > minRatio is false even for a negative minimum.
    return counted == 0 ? std::nan("") : static_cast<double>(bright) / counted;
}

// Reads from the source and writes to a separate image, so pixels already blackened do not change
// the windows of later ones.
cv::Mat naiveDenoise(const cv::Mat& image, int r, double minRatio, int level, bool cross)
{
    cv::Mat dst(image.size(), CV_8UC1, cv::Scalar(0));
    for (int y = 0; y < image.rows; ++y) {
        for (int x = 0; x < image.cols; ++x) {
            if (naiveRatio(image, x, y, r, level, cross) > minRatio) {
                dst.at<uchar>(y, x) = image.at<uchar>(y, x);
            }
        }
    }
    return dst;
}

// The other pixels are 0 whether kept or dropped, so only the fate of the centre shows. It lies
// far enough from the border for a window of radius 2 to be complete.
cv::Mat loneBrightPixel()
{
    cv::Mat m(9, 9, CV_8UC1, cv::Scalar(0));
    m.at<uchar>(4, 4) = 200;
    return m;
}
}

TEST(Denoise, MatchesTheWrittenOutWindowsOnRandomImages)
{
    cv::RNG rng(41);
    for (int round = 0; round < 60; ++round) {
        const cv::Mat input = RandomImage::ofRandomSize(rng, CV_8UC1, 25);
        const int radius = rng.uniform(1, 5);
        const int level = rng.uniform(0, 256);
        // Some rounds get a negative minimum, which a share of 0 also exceeds.
        const double minRatio = rng.uniform(-0.1, 1.0);
        const bool cross = round % 2 == 1;
        Denoise filter(radius, minRatio, level, cross ? Denoise::CrossNeighborhood : Denoise::FullNeighborhood);
        ASSERT_TRUE(samePixels(filtered(filter, input), naiveDenoise(input, radius, minRatio, level, cross)))
            << "radius " << radius << " level " << level << " ratio " << minRatio << (cross ? " cross" : " full");
        // The ratio methods take a pointer to a non-const image; the copy is compared with the
        // input afterwards to show that they only read it.
        cv::Mat matrix = input.clone();
        // The centre may lie up to two pixels outside the image, so with a small radius the window
        // can miss it entirely.
        const int x = rng.uniform(-2, input.cols + 2);
        const int y = rng.uniform(-2, input.rows + 2);
        const double expected = naiveRatio(input, x, y, radius, level, cross);
        const double ratio = cross ? filter.getCrossNeighborhoodRatio(x, y, &matrix)
                                   : filter.getFullNeighborhoodRatio(x, y, &matrix);
        // The public methods give 0.0 for an empty window, where the reference gives NaN.
        ASSERT_EQ(ratio, std::isnan(expected) ? 0.0 : expected) << "at " << x << ", " << y;
        ASSERT_TRUE(samePixels(matrix, input));
    }
}

TEST(Denoise, WindowsOfRadiusOneReachOnePixelBackAndCountTheCrossCentreTwice)
{
    Denoise full(1, 0.0, 100, Denoise::FullNeighborhood);
    Denoise cross(1, 0.0, 100, Denoise::CrossNeighborhood);
    cv::Mat m(5, 5, CV_8UC1, cv::Scalar(0));
    m.at<uchar>(1, 1) = 255;
    // The square of (2, 2) is columns 1 and 2, rows 1 and 2.
    EXPECT_EQ(full.getFullNeighborhoodRatio(2, 2, &m), 0.25);
    // The square of (3, 3) is columns and rows 2 and 3, which miss the bright pixel at (1, 1).
    EXPECT_EQ(full.getFullNeighborhoodRatio(3, 3, &m), 0.0);
    // At the top-left corner only the pixel itself counts.
    EXPECT_EQ(full.getFullNeighborhoodRatio(1, 1, &m), 1.0 / 4);
    m.at<uchar>(0, 0) = 255;
    // Three of the four positions lie outside the image, leaving one bright pixel out of one.
    EXPECT_EQ(full.getFullNeighborhoodRatio(0, 0, &m), 1.0);
    // The cross of (1, 1): (0, 1), (1, 1), (1, 0) and (1, 1) again.
    EXPECT_EQ(cross.getCrossNeighborhoodRatio(1, 1, &m), 0.5);
    // The bright pixel at (1, 1) is diagonal to (2, 2): the square would count it, the cross does
    // not.
    EXPECT_EQ(cross.getCrossNeighborhoodRatio(2, 2, &m), 0.0);
}

TEST(Denoise, ALoneBrightPixelSurvivesOnlyBelowItsShare)
{
    // Radius 2: one bright pixel out of 16.
    for (double minRatio : {0.0, 0.06}) {
        // The share is 1 / 16 = 0.0625, just above 0.06.
        Denoise filter(2, minRatio, 100, Denoise::FullNeighborhood);
        EXPECT_TRUE(samePixels(filtered(filter, loneBrightPixel()), loneBrightPixel())) << minRatio;
    }
    // 1.0 / 16 is exact in a double and equals the share, so this row shows that the comparison is
    // strict.
    for (double minRatio : {1.0 / 16, 0.5, 1.0, 2.0}) {
        Denoise filter(2, minRatio, 100, Denoise::FullNeighborhood);
        EXPECT_EQ(cv::countNonZero(filtered(filter, loneBrightPixel())), 0) << minRatio;
    }
    // A pixel equal to the level is not bright.
    Denoise atLevel(2, 0.0, 200, Denoise::FullNeighborhood);
    EXPECT_EQ(cv::countNonZero(filtered(atLevel, loneBrightPixel())), 0);
}

TEST(Denoise, ANegativeRatioKeepsEveryPixelAndNoRadiusKeepsNone)
{
    const cv::Mat grey = RandomImage::uniform(6, 7, CV_8UC1, 42);
    for (Denoise::DenoiseType type : {Denoise::FullNeighborhood, Denoise::CrossNeighborhood}) {
        // With a minimum of -0.5 even a window without bright pixels passes, so the high level
        // does not matter.
        Denoise keepAll(1, -0.5, 250, type);
        EXPECT_TRUE(samePixels(filtered(keepAll, grey), grey));
        for (int radius : {0, -3}) {
            // The pixels are dropped although 0.0 exceeds -0.5: filtering must treat an empty
            // window as failing, not compare the 0.0 that the ratio methods return for it.
            Denoise none(radius, -0.5, 0, type);
            EXPECT_EQ(cv::countNonZero(filtered(none, grey)), 0) << radius;
            // An empty window has no share of bright pixels: 0, not 0 / 0.
            cv::Mat matrix = grey.clone();
            EXPECT_EQ(none.getFullNeighborhoodRatio(2, 2, &matrix), 0.0);
            EXPECT_EQ(none.getCrossNeighborhoodRatio(2, 2, &matrix), 0.0);
        }
    }
    Denoise filter(1, 0.0, 0, Denoise::FullNeighborhood);
    EXPECT_EQ(filter.getFullNeighborhoodRatio(0, 0, nullptr), 0.0);
    EXPECT_EQ(filter.getCrossNeighborhoodRatio(0, 0, nullptr), 0.0);
}

// Windows far larger than the image cover all of it, without the bounds
// overflowing.
TEST(Denoise, AHugeRadiusCoversTheWholeImage)
{
    cv::Mat m(4, 5, CV_8UC1, cv::Scalar(0));
    m.row(0).setTo(255);
    Denoise full(INT_MAX, 0.0, 100, Denoise::FullNeighborhood);
    // The bright top row is 5 of 20 pixels.
    EXPECT_EQ(full.getFullNeighborhoodRatio(2, 2, &m), 0.25);
    // The window's columns run from 0 to 2 * INT_MAX - 1, an end that does not fit in an int.
    EXPECT_EQ(full.getFullNeighborhoodRatio(INT_MAX, 0, &m), 0.25);
    // INT_MIN - INT_MAX to -1: no column of the image.
    EXPECT_EQ(full.getFullNeighborhoodRatio(INT_MIN, 0, &m), 0.0);
    // A negative radius turns the bounds round: from 2 * INT_MAX down to 0.
    Denoise reversed(-INT_MAX, -1.0, 100, Denoise::FullNeighborhood);
    // Clipped to the image, the columns start at 5 and end at 0; that has to count as empty, not
    // as a negative width.
    EXPECT_EQ(reversed.getFullNeighborhoodRatio(INT_MAX, INT_MAX, &m), 0.0);
    EXPECT_EQ(reversed.getCrossNeighborhoodRatio(INT_MAX, INT_MAX, &m), 0.0);
    // The centre is counted once in each arm, so the total is 5 + 4 = 9 and not 8.
    Denoise cross(INT_MAX, 0.0, 100, Denoise::CrossNeighborhood);
    // Row 2 (no bright pixel of 5) and column 2 (one of 4).
    EXPECT_EQ(cross.getCrossNeighborhoodRatio(2, 2, &m), 1.0 / 9);
}

TEST(Denoise, RefusesAnUnknownWindowAndKeepsTheStatus)
{
    // The constructor accepts the value without an error; the refusal comes only when an image is
    // processed.
    Denoise filter(2, 0.0, 100, static_cast<Denoise::DenoiseType>(2));
    EXPECT_EQ(filter.getStatus(), 0);
    ImgOpenCV image(loneBrightPixel());
    filter.calculate(&image);
    EXPECT_EQ(filter.getStatusMessage(), "7Denoise: Unknown denoise type in Denoise::filter() method");
    EXPECT_TRUE(samePixels(*image.getData(), loneBrightPixel()));
    filter.calculate(&image);
    // The second call starts with the status of the first and must leave it at 1.
    EXPECT_EQ(filter.getStatus(), 1);
}

namespace
{
class DenoiseRefusals : public testing::TestWithParam<RefusedInput>
{
};
}

// The numbers in the type message are OpenCV's own: 0 is CV_8UC1 and 2 is CV_16UC1. The colour row
// has byte data, so it fails on its channels alone.
TEST_P(DenoiseRefusals, LeaveTheImageUnchanged)
{
    // These settings are valid, so a refusal can only come from the image.
    Denoise filter(2, 0.1, 100, Denoise::FullNeighborhood);
    EXPECT_TRUE(InPlace::refuses(filter, GetParam(), "7Denoise"));
}

// The windows read one byte per pixel: deeper images are refused rather
// than misread.
INSTANTIATE_TEST_SUITE_P(
    Denoise, DenoiseRefusals,
    testing::Values(RefusedInput{"null", true, cv::Mat(), "img is NULL"},
                    RefusedInput{"empty", false, cv::Mat(), "img has zero cols"},
                    RefusedInput{"colour", false, cv::Mat(3, 3, CV_8UC3, cv::Scalar(4)),
                                 "img has wrong number of image channels(img has 3 channels instedOf 1 channels)"},
                    RefusedInput{"words", false, cv::Mat(3, 3, CV_16UC1, cv::Scalar(4)),
                                 "img has wrong type of image data(img has type=2 instedOf type = 0)"}),
    NamedByTitle());

TEST(Denoise, IsCountedUnderItsClassName)
{
    CounterSnapshot counts;
    // Held as the base type, so the delete below also checks that the derived destructor runs and
    // takes the count back.
    iUnaryOperation* filter = new Denoise(1, 0.5, 10, Denoise::CrossNeighborhood);
    EXPECT_EQ(counts.changes().value("Denoise"), 1);
    delete filter;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
