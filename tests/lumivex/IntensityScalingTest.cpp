/*
 * Checks three filters that rescale a one-channel image in place: a window around the mean, the
 * range from minimum to maximum, and logarithms divided by the largest one. Worked examples fix
 * exact values, and random images are compared with slow reference versions that go pixel by
 * pixel. The helper scaled() runs a filter and keeps a header taken beforehand, which tells
 * whether the result stayed in the old buffer. A refused call leaves the image alone and sets a
 * status that lasts until reset(), so tests reset the filter or make a new one.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Filters/AvgStdScale.h"
#include "lumivex/Filters/LogarithmicScale.h"
#include "lumivex/Filters/MinMaxScale.h"
#include "samples/CounterSnapshot.h"
#include "support/ElementAccess.h"
#include "support/InPlace.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/QtMessageRecorder.h"
#include "support/RandomImage.h"
#include "support/RefusedInput.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using ElementAccess::rowOf;
using PixelCompare::largestDifference;
using PixelCompare::samePixels;

namespace
{
// Both sides lie between 1 and 29, as the upper bound of an integer draw is excluded. The rows are
// drawn in a statement of their own because the order in which arguments are evaluated is not
// fixed, and swapped draws would give other images for the same seed.
cv::Mat randomImage(cv::RNG& rng, int type, double low, double high)
{
    const int rows = rng.uniform(1, 30);
    return RandomImage::uniform(rng, rows, rng.uniform(1, 30), type, low, high);
}

// The three steps of the deviation window one pixel at a time, each result
// rounded and saturated to the image's depth. An integer image takes the
// window's lower end as a whole number first, as the matrix library converts
// a scalar to the image's depth before it subtracts.
cv::Mat naiveAvgStd(const cv::Mat& src, double stdScale)
{
    const int depth = src.depth();
    // One index runs over the whole image: i / cols is the row and i % cols the column.
    const int n = static_cast<int>(src.total());
    double mean = 0;
    for (int i = 0; i < n; ++i) {
        mean += ElementAccess::read(src, i / src.cols, i % src.cols);
    }
    mean /= n;
    double variance = 0;
    for (int i = 0; i < n; ++i) {
        const double d = ElementAccess::read(src, i / src.cols, i % src.cols) - mean;
        variance += d * d;
    }
    // The deviation divides by n, not by n - 1.
    const double sd = std::sqrt(variance / n);
    double low = mean - stdScale * sd;
    if (ElementAccess::isInteger(depth)) {
        low = std::nearbyint(low);
    }
    cv::Mat dst(src.size(), src.type());
    for (int i = 0; i < n; ++i) {
        const double v = ElementAccess::read(src, i / src.cols, i % src.cols);
        // In an unsigned image, pixels below the window end at 0 here, while signed and float
        // images keep the negative difference.
        const double t = ElementAccess::saturate(depth, v - low);
        // In an integer image the quotient becomes a whole number before it is multiplied, so the
        // result jumps in steps of 255. With 80 and 120 at scale 2 the window starts at 60 and is
        // 80 wide: 20 / 80 rounds to 0 and 60 / 80 rounds to 1, giving 0 and 255.
        const double q = ElementAccess::saturate(depth, t / (2 * stdScale * sd));
        ElementAccess::write(dst, i / src.cols, i % src.cols, ElementAccess::saturate(depth, q * 255));
    }
    return dst;
}

// Takes the stretch in double precision and rounds once at the end, into a byte image whatever the
// input depth.
cv::Mat naiveMinMax(const cv::Mat& src, int newMin, int newMax)
{
    double min = 0;
    double max = 0;
    cv::minMaxLoc(src, &min, &max);
    cv::Mat dst(src.size(), CV_8UC1);
    for (int r = 0; r < src.rows; ++r) {
        for (int c = 0; c < src.cols; ++c) {
            // An image of equal pixels has no range, so the share is set to 0 and the pixels
            // become newMin instead of dividing 0 by 0.
            const double share = max > min ? (ElementAccess::read(src, r, c) - min) / (max - min) : 0.0;
            dst.at<uchar>(r, c) = static_cast<uchar>(ElementAccess::saturate(CV_8U, share * (newMax - newMin) + newMin));
        }
    }
    return dst;
}

// What a host sees after a call: the image, and a header it took before.
struct Scaled
{
    cv::Mat image;
    // Holding this header keeps the old pixels allocated, so a new buffer cannot come to lie at
    // the same address and pass for the old one.
    cv::Mat olderHeader;
    bool sameBuffer;
};

Scaled scaled(iUnaryOperation& filter, const cv::Mat& input)
{
    ImgOpenCV image(input);
    // Copying a cv::Mat copies the header and shares the pixels, so in-place writes show through
    // it.
    const cv::Mat olderHeader = *image.getData();
    filter.calculate(&image);
    // A refusal is reported as a failure but does not stop the helper; the caller still gets the
    // image as it is.
    EXPECT_EQ(filter.getUnit()->getStatus(), 0) << filter.getUnit()->getStatusMessage().toStdString();
    return {*image.getData(), olderHeader, image.getData()->data == olderHeader.data};
}

// checkRange with its default limits rejects infinities as well as NaN, so this returns true for
// both.
bool hasNaN(const cv::Mat& m)
{
    cv::Mat doubles;
    m.convertTo(doubles, CV_64F);
    return !cv::checkRange(doubles);
}
}

// One row of pixels and the row expected from it. Both are built in the same type, because the
// deviation window keeps the depth of the image.
struct ScalingExample
{
    const char* title;
    double stdScale;
    int type;
    std::vector<double> input;
    std::vector<double> expected;

    friend void PrintTo(const ScalingExample& c, std::ostream* os) { *os << c.title; }
};

class AvgStdScaleExamples : public testing::TestWithParam<ScalingExample>
{
};

TEST_P(AvgStdScaleExamples, MapTheDeviationWindowOntoTheByteRange)
{
    const ScalingExample c = GetParam();
    AvgStdScale scale(c.stdScale);
    // Floats are not clamped to the byte range. With mean 100, deviation 20 and scale 1 the window
    // runs from 80 to 120, so 130 gives 50 / 40 * 255 = 318.75 and 70 gives -63.75. Rows of equal
    // pixels have a window of width zero and must come out as zeros.
    const Scaled result = scaled(scale, rowOf(c.type, c.input));
    EXPECT_LE(largestDifference(result.image, rowOf(c.type, c.expected)), 1e-4) << result.image;
}

// Half 80 and half 120 has mean 100 and deviation 20; so has the float row
// 70 to 130.
INSTANTIATE_TEST_SUITE_P(
    IntensityScaling, AvgStdScaleExamples,
    testing::Values(ScalingExample{"Bytes1", 1.0, CV_8UC1, {80, 120, 80, 120}, {0, 255, 0, 255}},
                    ScalingExample{"Bytes2", 2.0, CV_8UC1, {80, 120, 80, 120}, {0, 255, 0, 255}},
                    ScalingExample{"Floats1",
                                   1.0,
                                   CV_32FC1,
                                   {100, 80, 120, 130, 70, 110, 90},
                                   {127.5, 0, 255, 318.75, -63.75, 191.25, 63.75}},
                    ScalingExample{"EqualBytes", 1.0, CV_8UC1, {7, 7, 7}, {0, 0, 0}},
                    ScalingExample{"EqualFloats", 1.0, CV_32FC1, {0.1, 0.1, 0.1}, {0, 0, 0}},
                    ScalingExample{"EqualDoubles", 3.0, CV_64FC1, {-2.5, -2.5}, {0, 0}}),
    NamedByTitle());

TEST(AvgStdScale, MatchesTheThreeRoundedStepsOnRandomImagesOfEveryDepth)
{
    // The fixed seed repeats the same images on every run, so a failure can be reproduced.
    cv::RNG rng(11);
    const int types[] = {CV_8UC1, CV_16UC1, CV_16SC1, CV_32SC1, CV_32FC1, CV_64FC1};
    for (int round = 0; round < 60; ++round) {
        const int type = types[round % 6];
        const double low = type == CV_8UC1 ? 0 : -300;
        const cv::Mat input = randomImage(rng, type, low, 1000);
        // The draw stays above zero because calculate() refuses a scale of zero or less.
        const double stdScale = rng.uniform(0.1, 3.0);
        AvgStdScale scale(stdScale);
        const Scaled result = scaled(scale, input);
        ASSERT_EQ(result.image.type(), type);
        // Integer images must agree exactly, which holds only if the filter rounds after the same
        // steps as the reference. Floating-point images get a small margin.
        const double tolerance = ElementAccess::isInteger(CV_MAT_DEPTH(type)) ? 0 : 1e-3;
        ASSERT_LE(largestDifference(result.image, naiveAvgStd(input, stdScale)), tolerance)
            << ElementAccess::depthName(CV_MAT_DEPTH(type)) << " scale " << stdScale << " image " << input.size();
    }
}

// The result goes through the image's own pixels and then into a new
// buffer: a header taken before the call shows it, but no longer reaches
// the image.
TEST(AvgStdScale, OlderHeadersSeeTheResultAndTheImageGetsANewBuffer)
{
    AvgStdScale scale(1.0);
    const Scaled result = scaled(scale, rowOf(CV_32FC1, {80, 120}));
    EXPECT_TRUE(samePixels(result.olderHeader, rowOf(CV_32FC1, {0, 255})));
    EXPECT_TRUE(samePixels(result.image, result.olderHeader));
    EXPECT_FALSE(result.sameBuffer);
}

TEST(AvgStdScale, RefusesAScaleOfZeroOrLessAtEveryCall)
{
    for (double stdScale : {0.0, -1.5}) {
        AvgStdScale scale(stdScale);
        // The constructor takes the bad scale without complaint; the refusal comes with
        // calculate().
        EXPECT_EQ(scale.getStatus(), 0);
        const cv::Mat input = rowOf(CV_8UC1, {80, 120});
        ImgOpenCV image(input);
        scale.calculate(&image);
        EXPECT_EQ(scale.getStatusMessage(), "11AvgStdScale: New std scale is less or equal to zero.");
        EXPECT_TRUE(samePixels(*image.getData(), input));

        scale.reset();
        // With both a null image and a bad scale the null is reported, so the input is checked
        // first.
        scale.calculate(nullptr);
        EXPECT_EQ(scale.getStatusMessage(), "11AvgStdScale: input is NULL");
        scale.reset();
        // reset() clears the status but not the cause, so the next call is refused again.
        // MinMaxScale differs here: it computes with its refused pair after a reset.
        scale.calculate(&image);
        EXPECT_EQ(scale.getStatus(), 1);
        EXPECT_TRUE(samePixels(*image.getData(), input));
    }
}

// An interval handed to the constructor and the message it must leave.
struct PairCase
{
    const char* title;
    int newMin;
    int newMax;
    const char* message; // empty when the pair is accepted

    friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.title; }
};

class MinMaxScalePairs : public testing::TestWithParam<PairCase>
{
};

TEST_P(MinMaxScalePairs, AreCheckedInOrderByTheConstructor)
{
    const PairCase c = GetParam();
    MinMaxScale scale(c.newMin, c.newMax);
    // Here the constructor itself judges the values, so the status is read without any call to
    // calculate().
    EXPECT_EQ(scale.getStatus(), QString(c.message).isEmpty() ? 0 : 1);
    EXPECT_EQ(scale.getStatusMessage(), QString(c.message));
}

// Two rows fix the order of the checks. "BothAbove" breaks both limits and gets the message for
// the minimum. "MaxBelow" is out of the interval and also below the minimum, and is reported as
// out of the interval. Equal ends are allowed.
INSTANTIATE_TEST_SUITE_P(
    IntensityScaling, MinMaxScalePairs,
    testing::Values(PairCase{"Full", 0, 255, ""}, PairCase{"Equal", 10, 10, ""},
                    PairCase{"MinBelow", -1, 100, "11MinMaxScale: New minimum is out of interval <0, 255>."},
                    PairCase{"BothAbove", 300, 400, "11MinMaxScale: New minimum is out of interval <0, 255>."},
                    PairCase{"MaxAbove", 0, 256, "11MinMaxScale: New maximum is out of interval <0, 255>."},
                    PairCase{"MaxBelow", 0, -1, "11MinMaxScale: New maximum is out of interval <0, 255>."},
                    PairCase{"Reversed", 200, 100, "11MinMaxScale: New maximum is less than minimum."}),
    NamedByTitle());

TEST(MinMaxScale, StretchesTheImagesRangeOntoTheInterval)
{
    MinMaxScale full(0, 255);
    // The middle pixel lies halfway: 0.5 * 255 = 127.5, which is stored as 128.
    EXPECT_TRUE(samePixels(scaled(full, rowOf(CV_8UC1, {50, 100, 150})).image, rowOf(CV_8UC1, {0, 128, 255})));
    MinMaxScale flat(10, 10);
    // An interval of width zero is valid and maps the whole range to its single value.
    EXPECT_TRUE(samePixels(scaled(flat, rowOf(CV_8UC1, {50, 100, 150})).image, rowOf(CV_8UC1, {10, 10, 10})));
    // Equal pixels have no range to divide: they all take newMin.
    MinMaxScale narrow(20, 40);
    EXPECT_TRUE(samePixels(scaled(narrow, rowOf(CV_32FC1, {3, 3})).image, rowOf(CV_8UC1, {20, 20})));
}

TEST(MinMaxScale, MatchesTheStretchOnRandomImagesOfEveryDepth)
{
    cv::RNG rng(12);
    const int types[] = {CV_8UC1, CV_16UC1, CV_16SC1, CV_32FC1, CV_64FC1};
    for (int round = 0; round < 50; ++round) {
        const int type = types[round % 5];
        const cv::Mat input = randomImage(rng, type, type == CV_8UC1 ? 0 : -500, 5000);
        const int newMin = rng.uniform(0, 128);
        // Starting the draw at newMin, with 256 excluded, keeps the pair ordered and inside 0 to
        // 255, so the constructor accepts it.
        const int newMax = rng.uniform(newMin, 256);
        MinMaxScale scale(newMin, newMax);
        const cv::Mat result = scaled(scale, input).image;
        // Computed in single precision: a tie may round either way.
        ASSERT_LE(largestDifference(result, naiveMinMax(input, newMin, newMax)), 1.0)
            << ElementAccess::depthName(CV_MAT_DEPTH(type)) << " onto " << newMin << ".." << newMax;
    }
}

TEST(MinMaxScale, RewritesAByteImageInItsOwnPixelsAndGivesOthersANewOne)
{
    MinMaxScale scale(0, 255);
    const Scaled bytes = scaled(scale, rowOf(CV_8UC1, {50, 150}));
    EXPECT_TRUE(bytes.sameBuffer);
    EXPECT_TRUE(samePixels(bytes.olderHeader, rowOf(CV_8UC1, {0, 255})));

    // The result is always bytes, so a 16-bit image cannot be rewritten in its own pixels and
    // older headers keep the input. The middle value is 29000 / 64535 * 255, about 114.6, stored
    // as 115.
    const Scaled words = scaled(scale, rowOf(CV_16UC1, {1000, 30000, 65535}));
    EXPECT_FALSE(words.sameBuffer);
    EXPECT_TRUE(samePixels(words.image, rowOf(CV_8UC1, {0, 115, 255})));
    EXPECT_TRUE(samePixels(words.olderHeader, rowOf(CV_16UC1, {1000, 30000, 65535})));
}

TEST(MinMaxScale, WritesOneTraceLineWithTheImagesRange)
{
    QtMessageRecorder recorder;
    MinMaxScale scale(0, 255);
    scaled(scale, rowOf(CV_32FC1, {-2.5, 150, 7}));
    // The recorder was in place before the filter was built, so a count of one also shows that the
    // constructor writes nothing.
    ASSERT_EQ(recorder.messages().size(), 1);
    EXPECT_EQ(recorder.messages()[0].type, QtDebugMsg);
    EXPECT_EQ(recorder.messages()[0].category, "default");
    EXPECT_EQ(recorder.messages()[0].text, "min -2.5 max 150");

    // Three channels are refused before the trace is written, so the count stays at one. The pixel
    // values are left unset, as they play no part.
    ImgOpenCV colour(cv::Mat(2, 2, CV_8UC3));
    scale.calculate(&colour);
    EXPECT_EQ(recorder.messages().size(), 1);
}

// A refused pair is used as it stands after reset(); the saturation keeps
// the result inside the byte range.
TEST(MinMaxScale, UsesARefusedPairAfterReset)
{
    MinMaxScale reversed(200, 100);
    ImgOpenCV image(rowOf(CV_8UC1, {0, 50, 100}));
    // The status set by the constructor blocks the call, and the image stays as it was.
    reversed.calculate(&image);
    EXPECT_TRUE(samePixels(*image.getData(), rowOf(CV_8UC1, {0, 50, 100})));
    reversed.reset();
    // The width is 100 - 200 = -100, so the image comes out inverted: 0 becomes 200, 50 becomes
    // 0.5 * -100 + 200 = 150, and 100 becomes 100.
    EXPECT_TRUE(samePixels(scaled(reversed, rowOf(CV_8UC1, {0, 50, 100})).image, rowOf(CV_8UC1, {200, 150, 100})));

    // The width is 500: 0 gives -100, cut to 0; 50 gives 250 - 100 = 150; 100 gives 400, cut to
    // 255.
    MinMaxScale wide(-100, 400);
    wide.reset();
    EXPECT_TRUE(samePixels(scaled(wide, rowOf(CV_8UC1, {0, 50, 100})).image, rowOf(CV_8UC1, {0, 150, 255})));
}

TEST(LogarithmicScale, DividesTheLogarithmsByTheLargest)
{
    LogarithmicScale scale;
    // Chosen so that the logarithm of this pixel plus one is 2, which makes 2 the divisor: the
    // pixel 1 becomes ln(2) / 2 and the largest becomes 1.
    const double e2 = std::exp(2.0) - 1;
    const Scaled floats = scaled(scale, rowOf(CV_32FC1, {0, 1, e2}));
    EXPECT_LE(largestDifference(floats.image, rowOf(CV_32FC1, {0, std::log(2.0) / 2, 1})), 1e-6) << floats.image;
    // The result has the type of the input, so it is written into the same buffer and older
    // headers see it.
    EXPECT_TRUE(floats.sameBuffer);
    EXPECT_TRUE(samePixels(floats.olderHeader, floats.image));

    // ln|v + 1| also for values below -1.
    const Scaled doubles = scaled(scale, rowOf(CV_64FC1, {-3, 3, 0.5}));
    // The pixel -3 gives ln|-2| = ln 2 and the pixel 3 gives ln 4, the largest, which divides all
    // three.
    EXPECT_LE(largestDifference(doubles.image, rowOf(CV_64FC1, {std::log(2.0) / std::log(4.0), 1,
                                                               std::log(1.5) / std::log(4.0)})),
              1e-12);
}

TEST(LogarithmicScale, MatchesTheLogarithmOnRandomFloatImages)
{
    cv::RNG rng(13);
    // One filter serves images of changing size and type, so a maximum carried over from an
    // earlier image would show as a difference.
    LogarithmicScale scale;
    for (int round = 0; round < 30; ++round) {
        const int type = round % 2 == 0 ? CV_32FC1 : CV_64FC1;
        const cv::Mat input = randomImage(rng, type, 0, 1000);
        cv::Mat expected(input.size(), type);
        // Zero is a valid start: the pixels are not negative, so no logarithm of v + 1 lies below
        // 0. The reference can do without the absolute value for the same reason.
        double largest = 0;
        for (int i = 0; i < static_cast<int>(input.total()); ++i) {
            largest = std::max(largest, std::log(ElementAccess::read(input, i / input.cols, i % input.cols) + 1));
        }
        for (int i = 0; i < static_cast<int>(input.total()); ++i) {
            const double v = ElementAccess::read(input, i / input.cols, i % input.cols);
            ElementAccess::write(expected, i / input.cols, i % input.cols, std::log(v + 1) / largest);
        }
        ASSERT_LE(largestDifference(scaled(scale, input).image, expected), 1e-5);
    }
}

// Every logarithm 0 leaves nothing to divide by: the zeros stay, where
// 0 * (1 / 0) would be NaN.
TEST(LogarithmicScale, AnImageOfZerosStaysZero)
{
    LogarithmicScale scale;
    for (int type : {CV_32FC1, CV_64FC1}) {
        const cv::Mat result = scaled(scale, cv::Mat(3, 4, type, cv::Scalar(0))).image;
        EXPECT_FALSE(hasNaN(result));
        EXPECT_TRUE(samePixels(result, cv::Mat(3, 4, type, cv::Scalar(0))));
    }
}

TEST(LogarithmicScale, RefusesIntegerImagesWithoutChangingThem)
{
    LogarithmicScale scale;
    // The type=0 in the message is OpenCV's code for one-channel bytes.
    const RefusedInput bytes{"bytes", false, rowOf(CV_8UC1, {0, 1, 2}),
                             "input was refused by logarithm (input has type=0): Assertion failed: depth == CV_32F || "
                             "depth == CV_64F"};
    EXPECT_TRUE(InPlace::refuses(scale, bytes, "16LogarithmicScale"));
}

// A filter to be put through the checks common to all three. The unit name is the class name with
// its length in front, such as 16 for LogarithmicScale.
struct ScalerCase
{
    const char* title;
    const char* unitName;
    const char* className;
    // Gives a new filter at each call, and the caller has to delete it.
    std::function<iUnaryOperation*()> make;

    friend void PrintTo(const ScalerCase& c, std::ostream* os) { *os << c.title; }
};

class Scalers : public testing::TestWithParam<ScalerCase>
{
};

TEST_P(Scalers, RefuseMissingAndColourImagesAndLeaveThem)
{
    // The colour image is made of floats, since LogarithmicScale also refuses integer images and
    // the message has to be about the channels.
    const RefusedInput refusals[] = {
        {"null", true, cv::Mat(), "input is NULL"},
        {"empty", false, cv::Mat(), "input has zero cols"},
        {"colour", false, cv::Mat(3, 3, CV_32FC3, cv::Scalar(1, 2, 3)),
         "input has wrong number of image channels(input has 3 channels instedOf 1 channels)"}};
    for (const RefusedInput& row : refusals) {
        // A new filter for each row, because the status left by one refusal would last into the
        // next.
        std::unique_ptr<iUnaryOperation> filter(GetParam().make());
        EXPECT_TRUE(InPlace::refuses(*filter, row, GetParam().unitName)) << row.title;
    }
}

TEST_P(Scalers, AreCountedUnderTheirClassNames)
{
    CounterSnapshot counts;
    iUnaryOperation* filter = GetParam().make();
    EXPECT_EQ(counts.changes().value(GetParam().className), 1);
    // The object is deleted through the interface, and the count must still come off the concrete
    // class.
    delete filter;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

// The constructor arguments are ones the filters accept, so a refusal in these tests comes from
// the image.
INSTANTIATE_TEST_SUITE_P(
    IntensityScaling, Scalers,
    testing::Values(ScalerCase{"AvgStdScale", "11AvgStdScale", "AvgStdScale", [] { return new AvgStdScale(1.0); }},
                    ScalerCase{"MinMaxScale", "11MinMaxScale", "MinMaxScale", [] { return new MinMaxScale(0, 255); }},
                    ScalerCase{"LogarithmicScale", "16LogarithmicScale", "LogarithmicScale",
                               [] { return new LogarithmicScale; }}),
    NamedByTitle());
