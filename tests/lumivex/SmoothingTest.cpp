/*
 * Checks the four smoothing filters GaussianBlur, Blur, NormalizedBlock and MedianBlur against
 * slow, plain reference results computed on random images. The references are built here from
 * kernels and window medians or taken from NaiveFilter, and each allows only the rounding error
 * its pixel type explains. Other tests follow the status: a bad kernel size is reported by the
 * constructor, a bad image by calculate(), and an OpenCV exception becomes status 1 with the image
 * unchanged. Tests that create filters with new hold them as iUnaryOperation pointers, so deletion
 * goes through the interface.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Filters/Blur.h"
#include "lumivex/Filters/GaussianBlur.h"
#include "lumivex/Filters/MedianBlur.h"
#include "lumivex/Filters/NormalizedBlock.h"
#include "samples/CounterSnapshot.h"
#include "support/InPlace.h"
#include "support/NaiveFilter.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using InPlace::filtered;
using PixelCompare::largestDifference;
using PixelCompare::samePixels;

namespace
{
// Clamps an index to 0..n-1, which repeats the edge pixel outwards as OpenCV's median blur does:
// with n = 10, -2 becomes 0 and 11 becomes 9. n must be at least 1.
int replicate(int i, int n)
{
    return std::min(std::max(i, 0), n - 1);
}

// The Gaussian kernel of one side: OpenCV keeps fixed kernels for the sides
// up to 7 when sigma is 0, and otherwise samples the bell curve.
std::vector<double> gaussianKernel(int side, double sigma)
{
    // A sigma of zero or less means that it is to be derived from the side. Each fixed kernel
    // below already sums to 1, so it skips the normalisation at the end.
    if (sigma <= 0) {
        if (side == 1) {
            return {1};
        }
        if (side == 3) {
            return {0.25, 0.5, 0.25};
        }
        if (side == 5) {
            return {0.0625, 0.25, 0.375, 0.25, 0.0625};
        }
        if (side == 7) {
            return {0.03125, 0.109375, 0.21875, 0.28125, 0.21875, 0.109375, 0.03125};
        }
        // OpenCV's rule for a sigma that is not given: side 9 gives 0.3 * (4 - 1) + 0.8 = 1.7,
        // side 17 gives 0.3 * (8 - 1) + 0.8 = 2.9.
        sigma = 0.3 * ((side - 1) * 0.5 - 1) + 0.8;
    }
    std::vector<double> kernel(side);
    double sum = 0;
    for (int i = 0; i < side; ++i) {
        // Distance from the middle of the kernel, so side 5 runs from -2 to 2.
        const double x = i - (side - 1) / 2.0;
        kernel[i] = std::exp(-x * x / (2 * sigma * sigma));
        sum += kernel[i];
    }
    for (double& k : kernel) {
        // Weights that sum to 1 keep the level of a flat area.
        k /= sum;
    }
    return kernel;
}

// Takes the median of each channel by itself over a side x side window. It reads and writes bytes,
// so src must be 8-bit, and side must be odd.
cv::Mat naiveMedian(const cv::Mat& src, int side)
{
    cv::Mat result(src.size(), src.type());
    const int channels = src.channels();
    std::vector<uchar> window;
    for (int r = 0; r < src.rows; ++r) {
        for (int c = 0; c < src.cols; ++c) {
            for (int ch = 0; ch < channels; ++ch) {
                window.clear();
                // The minus applies before the division, which truncates towards zero: side 5
                // gives -5 / 2 = -2, so the window runs from -2 to 2 and has five rows.
                for (int i = -side / 2; i <= side / 2; ++i) {
                    for (int j = -side / 2; j <= side / 2; ++j) {
                        const int rr = replicate(r + i, src.rows);
                        const int cc = replicate(c + j, src.cols);
                        // Channels lie interleaved in a row: column 2, channel 1 of a
                        // three-channel image is byte 2 * 3 + 1 = 7.
                        window.push_back(src.ptr<uchar>(rr)[cc * channels + ch]);
                    }
                }
                // Only the middle element has to be in its sorted place. Side 3 gives 9 values,
                // and index 4 has four on either side.
                std::nth_element(window.begin(), window.begin() + window.size() / 2, window.end());
                result.ptr<uchar>(r)[c * channels + ch] = window[window.size() / 2];
            }
        }
    }
    return result;
}
}

// Holds a factory instead of a filter, so that construction, the step under test, happens inside
// the test body.
struct MadeFilter
{
    const char* title;
    std::function<iUnaryOperation*()> make;
    const char* message; // after construction; empty when it passed

    // GoogleTest finds this by argument-dependent lookup and prints the title in place of the raw
    // bytes of the struct.
    friend void PrintTo(const MadeFilter& c, std::ostream* os) { *os << c.title; }
};

class SmoothingConstructors : public testing::TestWithParam<MadeFilter>
{
};

TEST_P(SmoothingConstructors, CheckTheKernelSizeInOrder)
{
    const MadeFilter c = GetParam();
    std::unique_ptr<iUnaryOperation> filter(c.make());
    Unit* unit = filter->getUnit();
    EXPECT_EQ(unit->getStatus(), QString(c.message).isEmpty() ? 0 : 1);
    // After a successful construction the message is wholly empty, without even the class name
    // that prefixes the failures.
    EXPECT_EQ(unit->getStatusMessage(), c.message);
}

// The expected texts fix the order of the checks. Gauss4x4 has two bad sides but reports the
// width, so the width is checked first. For the median, -5 is odd yet gets the "greater than 1"
// text, and only 4, which passes that check, gets the one about odd sizes. Blur and
// NormalizedBlock accept any size and anchor here; unusable ones come to light in calculate(), as
// SmoothingRefusals shows.
const MadeFilter constructed[] = {
    {"Gauss1x5", [] { return new GaussianBlur(cv::Size(1, 5), 0, 0); }, ""},
    {"Gauss3x17", [] { return new GaussianBlur(cv::Size(3, 17), 0, 0); }, ""},
    {"Gauss0x5", [] { return new GaussianBlur(cv::Size(0, 5), 0, 0); },
     "12GaussianBlur: Gaussian blur kernel size width must be positive and odd"},
    {"GaussMinus3x5", [] { return new GaussianBlur(cv::Size(-3, 5), 0, 0); },
     "12GaussianBlur: Gaussian blur kernel size width must be positive and odd"},
    {"Gauss3x4", [] { return new GaussianBlur(cv::Size(3, 4), 0, 0); },
     "12GaussianBlur: Gaussian blur kernel size height must be positive and odd"},
    {"Gauss4x4", [] { return new GaussianBlur(cv::Size(4, 4), 0, 0); },
     "12GaussianBlur: Gaussian blur kernel size width must be positive and odd"},
    {"Median3", [] { return new MedianBlur(3); }, ""},
    {"Median1", [] { return new MedianBlur(1); },
     "10MedianBlur: Median blur kernel size width must be greater than 1 and odd"},
    {"Median0", [] { return new MedianBlur(0); },
     "10MedianBlur: Median blur kernel size width must be greater than 1 and odd"},
    {"MedianMinus5", [] { return new MedianBlur(-5); },
     "10MedianBlur: Median blur kernel size width must be greater than 1 and odd"},
    {"Median4", [] { return new MedianBlur(4); },
     "10MedianBlur: Median blur kernel size width must be odd example 3, 5, 7 ..."},
    {"BlurAnySize", [] { return new Blur(cv::Size(0, -2), cv::Point(9, 9)); }, ""},
    {"NormalizedBlockAnySize", [] { return new NormalizedBlock(cv::Size(0, -2), cv::Point(9, 9)); }, ""},
};

INSTANTIATE_TEST_SUITE_P(Smoothing, SmoothingConstructors, testing::ValuesIn(constructed));

TEST(GaussianBlur, MatchesTheSampledBellCurveOnRandomImages)
{
    cv::RNG rng(5);
    const cv::Size sizes[] = {{1, 5}, {3, 17}, {3, 3}, {5, 1}, {9, 7}};
    for (int round = 0; round < 60; ++round) {
        // Size, type and kind of sigma repeat every 5, 3 and 2 rounds. These periods share no
        // factor, so 30 rounds cover every combination and 60 cover each twice.
        const cv::Size size = sizes[round % 5];
        const int type = round % 3 == 0 ? CV_8UC3 : (round % 3 == 1 ? CV_8UC1 : CV_32FC1);
        const double sigmaX = round % 2 == 0 ? 0.0 : rng.uniform(0.5, 3.0);
        // Zero together with sigmaX or not at all. OpenCV replaces a zero sigmaY by sigmaX, so a
        // mixed pair would not match a kernel derived from the height alone.
        const double sigmaY = round % 2 == 0 ? 0.0 : rng.uniform(0.5, 3.0);
        const cv::Mat input = RandomImage::ofRandomSize(rng, type, 30);
        GaussianBlur blur(size, sigmaX, sigmaY);
        const cv::Mat result = filtered(blur, input);
        // The sides are odd, so half of each, rounded down, is the index of the middle weight: 17
        // / 2 = 8.
        const cv::Mat expected = NaiveFilter::separable(input, gaussianKernel(size.width, sigmaX),
                                                gaussianKernel(size.height, sigmaY), size.width / 2, size.height / 2);
        ASSERT_EQ(result.type(), type);
        // OpenCV rounds its kernels and 8-bit sums to fixed point: a level or
        // two off the exact bell curve.
        ASSERT_LE(largestDifference(result, expected), 2.0)
            << size << " sigmas " << sigmaX << ", " << sigmaY << " image " << input.size();
    }
}

TEST(GaussianBlur, AKernelOnePixelWideSmoothsAlongTheColumnsOnly)
{
    // Columns of 0 and 200 in turn. A 1x5 kernel sees five equal values in each column and changes
    // nothing. Transposed, the rows alternate, and an inner pixel becomes 0.5 * 200 = 100, because
    // the weights on either level add up to 0.5.
    cv::Mat stripesAcross(20, 20, CV_8UC1);
    for (int c = 0; c < 20; ++c) {
        stripesAcross.col(c).setTo(c % 2 * 200);
    }
    GaussianBlur blur(cv::Size(1, 5), 0, 0);
    EXPECT_TRUE(samePixels(filtered(blur, stripesAcross), stripesAcross));
    const cv::Mat stripesDown = stripesAcross.t();
    EXPECT_FALSE(samePixels(filtered(blur, stripesDown), stripesDown));
}

// The factory takes size and anchor because the test draws new ones in each round.
struct BoxCase
{
    const char* title;
    std::function<iUnaryOperation*(cv::Size, cv::Point)> make;

    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.title; }
};

class BoxFilters : public testing::TestWithParam<BoxCase>
{
};

TEST_P(BoxFilters, MatchTheWindowMeanOnRandomImages)
{
    cv::RNG rng(77);
    for (int round = 0; round < 60; ++round) {
        // The upper bound is excluded, so the sides run from 1 to 7, even ones included.
        const cv::Size size(rng.uniform(1, 8), rng.uniform(1, 8));
        // (-1, -1) is OpenCV's sign for the middle of the kernel. The drawn anchors stay below
        // width and height, since OpenCV refuses an anchor outside the kernel.
        const cv::Point anchor = round % 2 == 0 ? cv::Point(-1, -1)
                                                : cv::Point(rng.uniform(0, size.width), rng.uniform(0, size.height));
        // One channel only, because Blur refuses more.
        const int type = round % 3 == 2 ? CV_32FC1 : CV_8UC1;
        const cv::Mat input = RandomImage::ofRandomSize(rng, type, 30);
        std::unique_ptr<iUnaryOperation> filter(GetParam().make(size, anchor));
        const cv::Mat result = filtered(*filter, input);
        // An 8-bit mean is rounded to a whole level, so it may be off by one; a float mean only by
        // arithmetic error.
        ASSERT_LE(largestDifference(result, NaiveFilter::box(input, size, anchor)), type == CV_32FC1 ? 1e-3 : 1.0)
            << size << " anchor " << anchor;
    }
}

INSTANTIATE_TEST_SUITE_P(Smoothing, BoxFilters,
                         testing::Values(BoxCase{"Blur", [](cv::Size s, cv::Point a) { return new Blur(s, a); }},
                                         BoxCase{"NormalizedBlock", [](cv::Size s, cv::Point a) {
                                                     return new NormalizedBlock(s, a);
                                                 }}));

TEST(MedianBlur, MatchesTheWindowMedianOnRandomImages)
{
    cv::RNG rng(3);
    for (int round = 0; round < 40; ++round) {
        const int side = 3 + 2 * (round % 3);
        // Both types are 8-bit: OpenCV takes side 7 for that depth only, and naiveMedian reads
        // bytes.
        const cv::Mat input = RandomImage::ofRandomSize(rng, round % 2 == 0 ? CV_8UC1 : CV_8UC3, 30);
        MedianBlur median(side);
        // Exact equality is fair here, as a median is one of the input values and nothing is
        // rounded.
        ASSERT_TRUE(samePixels(filtered(median, input), naiveMedian(input, side))) << "side " << side;
    }
}

TEST(Blur, RefusesMoreThanOneChannelAndLeavesTheImage)
{
    const cv::Mat colour(8, 8, CV_8UC3, cv::Scalar(1, 100, 200));
    ImgOpenCV image(colour);
    Blur blur(cv::Size(3, 3), cv::Point(-1, -1));
    blur.calculate(&image);
    EXPECT_EQ(blur.getStatus(), 1);
    EXPECT_EQ(blur.getStatusMessage(),
              "4Blur: input has wrong number of image channels(input has 3 channels instedOf 1 channels)");
    EXPECT_TRUE(samePixels(*image.getData(), colour));

    // The same three-channel image passes through NormalizedBlock. Its colour is flat, so every
    // window mean equals the pixel itself and the comparison can be exact.
    NormalizedBlock block(cv::Size(3, 3), cv::Point(-1, -1));
    EXPECT_TRUE(samePixels(filtered(block, colour), NaiveFilter::box(colour, cv::Size(3, 3), cv::Point(-1, -1))));
}

TEST(Smoothing, MissingImagesFailWithTheirUnitsName)
{
    std::vector<std::pair<iUnaryOperation*, QString>> filters = {
        {new GaussianBlur(cv::Size(3, 3), 0, 0), "12GaussianBlur"},
        {new Blur(cv::Size(3, 3), cv::Point(-1, -1)), "4Blur"},
        {new NormalizedBlock(cv::Size(3, 3), cv::Point(-1, -1)), "15NormalizedBlock"},
        {new MedianBlur(3), "10MedianBlur"},
    };
    for (auto& [filter, name] : filters) {
        filter->calculate(nullptr);
        EXPECT_EQ(filter->getUnit()->getStatusMessage(), name + ": input is NULL");
        // Clears the failure of the null image, so that the message read next can only come from
        // the empty one.
        filter->getUnit()->reset();
        ImgOpenCV empty;
        filter->calculate(&empty);
        EXPECT_EQ(filter->getUnit()->getStatusMessage(), name + ": input has zero cols");
        EXPECT_TRUE(empty.getData()->empty());
        delete filter;
    }
}

// A refused kernel size never reaches OpenCV, also after reset().
TEST(Smoothing, ARefusedKernelLeavesEveryImageUnchangedAlsoAfterReset)
{
    const cv::Mat ramp = (cv::Mat_<uchar>(3, 3) << 0, 50, 100, 150, 200, 250, 10, 20, 30);
    std::vector<iUnaryOperation*> filters = {new GaussianBlur(cv::Size(3, 4), 0, 0), new MedianBlur(4)};
    for (iUnaryOperation* filter : filters) {
        // Left by the constructor, and expected again after each of the calls below.
        const QString message = filter->getUnit()->getStatusMessage();
        ImgOpenCV image(ramp);
        filter->calculate(&image);
        EXPECT_TRUE(samePixels(*image.getData(), ramp));
        EXPECT_EQ(filter->getUnit()->getStatusMessage(), message);

        // Clears the constructor's failure, so calculate() itself has to find the bad size again.
        // OpenCV would throw on the even side 4.
        filter->getUnit()->reset();
        EXPECT_NO_THROW(filter->calculate(&image));
        EXPECT_TRUE(samePixels(*image.getData(), ramp));
        EXPECT_EQ(filter->getUnit()->getStatus(), 1);
        EXPECT_EQ(filter->getUnit()->getStatusMessage(), message);
        delete filter;
    }
}

TEST(NormalizedBlock, FiltersWhateverItsStatus)
{
    NormalizedBlock block(cv::Size(3, 3), cv::Point(-1, -1));
    block.setStatusMessage(1, "earlier failure");
    // The nine values sum to 810, so the middle pixel goes from 200 to 90. An unfiltered image
    // would miss the tolerance of 1 by far.
    const cv::Mat ramp = (cv::Mat_<uchar>(3, 3) << 0, 50, 100, 150, 200, 250, 10, 20, 30);
    ImgOpenCV image(ramp);
    block.calculate(&image);
    EXPECT_LE(largestDifference(*image.getData(), NaiveFilter::box(ramp, cv::Size(3, 3), cv::Point(-1, -1))), 1.0);
    // The null image is a failure too, but the message set first stays.
    block.calculate(nullptr);
    EXPECT_EQ(block.getStatusMessage(), "15NormalizedBlock: earlier failure");
}

struct RefusedCase
{
    const char* title;
    std::function<iUnaryOperation*()> make;
    cv::Mat input;
    const char* message;

    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.title; }
};

class SmoothingRefusals : public testing::TestWithParam<RefusedCase>
{
};

// What passes the units' checks but not OpenCV's fails instead of throwing.
TEST_P(SmoothingRefusals, FailWithoutThrowingAndLeaveTheImage)
{
    const RefusedCase c = GetParam();
    std::unique_ptr<iUnaryOperation> filter(c.make());
    ImgOpenCV image(c.input);
    EXPECT_NO_THROW(filter->calculate(&image));
    EXPECT_EQ(filter->getUnit()->getStatus(), 1);
    EXPECT_EQ(filter->getUnit()->getStatusMessage(), c.message);
    EXPECT_TRUE(samePixels(*image.getData(), c.input));
}

// The size and anchor get past the constructors, and each case breaks one OpenCV assertion. In
// BlurSideZero the anchor -1 becomes 0 / 2 = 0, which is not below a width of 0. In
// BlockAnchorOutside 5 is not below 3. In MedianWideSide7 the image is 16-bit, which OpenCV's
// median takes for sides 3 and 5 only. The type numbers in the texts are OpenCV's: 0 is CV_8UC1
// and 2 is CV_16UC1.
INSTANTIATE_TEST_SUITE_P(
    Smoothing, SmoothingRefusals,
    testing::Values(
        RefusedCase{"BlurSideZero", [] { return new Blur(cv::Size(0, 3), cv::Point(-1, -1)); },
                    cv::Mat(5, 5, CV_8UC1, cv::Scalar(9)),
                    "4Blur: input was refused by box filter (input has type=0): Assertion failed: 0 <= anchor.x && "
                    "anchor.x < ksize.width && 0 <= anchor.y && anchor.y < ksize.height"},
        RefusedCase{"BlockAnchorOutside", [] { return new NormalizedBlock(cv::Size(3, 3), cv::Point(5, 5)); },
                    cv::Mat(5, 5, CV_8UC1, cv::Scalar(9)),
                    "15NormalizedBlock: input was refused by box filter (input has type=0): Assertion failed: 0 <= "
                    "anchor.x && anchor.x < ksize.width && 0 <= anchor.y && anchor.y < ksize.height"},
        RefusedCase{"MedianWideSide7", [] { return new MedianBlur(7); }, cv::Mat(9, 9, CV_16UC1, cv::Scalar(9)),
                    "10MedianBlur: input was refused by median blur (input has type=2): Assertion failed: "
                    "src.depth() == CV_8U && (cn == 1 || cn == 3 || cn == 4)"}));

TEST(Smoothing, AreCountedAndDeletedThroughTheirInterface)
{
    // Must be taken before the filters are made, since the changes are counted from here.
    CounterSnapshot counts;
    std::vector<iUnaryOperation*> filters = {new GaussianBlur(cv::Size(3, 3), 0, 0),
                                             new Blur(cv::Size(3, 3), cv::Point(-1, -1)),
                                             new NormalizedBlock(cv::Size(3, 3), cv::Point(-1, -1)),
                                             new MedianBlur(3)};
    for (const char* name : {"GaussianBlur", "Blur", "NormalizedBlock", "MedianBlur"}) {
        EXPECT_EQ(counts.changes().value(name), 1) << name;
    }
    for (iUnaryOperation* filter : filters) {
        EXPECT_EQ(filter->getUnit()->getStatus(), 0);
        delete filter;
    }
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
