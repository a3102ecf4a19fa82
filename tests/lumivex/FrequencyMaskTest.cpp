/*
 * Checks two filters that multiply a single-channel image in place by a blurred ellipse around its
 * centre: one raises the inside and clears the rest, the other clears the inside and keeps the
 * rest. The shared suite runs once for each MaskCase, which carries a factory and the two gains,
 * and the tests after it pin down values special to one filter. The ratio sets the semi-axes as
 * truncated fractions of width and height. Dividing a result by its input recovers the mask that
 * was applied, which is then compared with one computed without drawing.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Filters/DFTBlurCore.h"
#include "lumivex/Filters/DFTEdgeCore.h"
#include "samples/CounterSnapshot.h"
#include "support/InPlace.h"
#include "support/NaiveFilter.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"
#include "support/RefusedInput.h"
#include "support/SampleData.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using InPlace::filtered;
using PixelCompare::samePixels;

namespace
{
struct MaskCase
{
    const char* title;
    // Returns a new filter for the given ratio and leaves its deletion to the caller.
    std::function<iUnaryOperation*(double)> make;
    // The unit name, with its length in front, opens the refusal messages, while the class name is
    // the key in the instance counts.
    const char* unitName;
    const char* className;
    double outside;
    double inside;

    friend void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.title; }
};

const MaskCase blurCore{"DFTBlurCore", [](double r) { return new DFTBlurCore(r); }, "11DFTBlurCore", "DFTBlurCore", 0,
                        255};
const MaskCase edgeCore{"DFTEdgeCore", [](double r) { return new DFTEdgeCore(r); }, "11DFTEdgeCore", "DFTEdgeCore", 1,
                        0};

// The mask computed directly: the ellipse as the set of pixels with
// (dx / a)^2 + (dy / b)^2 <= 1 around (cols / 2, rows / 2), then the mean
// over an a x b box centred on each pixel.
cv::Mat directMask(cv::Size size, double ratio, double outside, double inside)
{
    // The cast cuts the fraction off: a width of 301 at ratio 0.25 gives 75.25 and so 75. Both
    // axes must come out as at least 1, since they divide the distances below.
    const int a = static_cast<int>(size.width * ratio);
    const int b = static_cast<int>(size.height * ratio);
    cv::Mat ellipse(size, CV_64FC1);
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const double dx = static_cast<double>(x - size.width / 2) / a;
            const double dy = static_cast<double>(y - size.height / 2) / b;
            ellipse.at<double>(y, x) = dx * dx + dy * dy <= 1 ? inside : outside;
        }
    }
    return NaiveFilter::box(ellipse, cv::Size(a, b), cv::Point(-1, -1));
}
}

class FrequencyMasks : public testing::TestWithParam<MaskCase>
{
};

// The drawn outline and the exact ellipse disagree on about one pixel of
// each row and column of the box, so the blurred masks differ by at most
// that share of the gain.
TEST_P(FrequencyMasks, MatchADirectComputationOnAPhotograph)
{
    const MaskCase c = GetParam();
    cv::Mat colour;
    ASSERT_TRUE(SampleData::loadColour("baboon.jpg", colour));
    cv::Mat grey;
    // Odd and unequal sides make a wrongly rounded centre or swapped axes show up in the
    // comparison.
    cv::cvtColor(colour(cv::Rect(37, 101, 301, 217)), grey, cv::COLOR_BGR2GRAY);
    cv::Mat photograph;
    // The added 1 moves the pixels to 1 .. 256, so the division that recovers the mask never meets
    // a 0.
    grey.convertTo(photograph, CV_64FC1, 1.0, 1.0);
    for (double ratio : {0.1, 0.25, 0.4, 0.7}) {
        std::unique_ptr<iUnaryOperation> filter(c.make(ratio));
        const cv::Mat result = filtered(*filter, photograph);
        const cv::Mat expected = directMask(photograph.size(), ratio, c.outside, c.inside);
        const double gain = std::abs(c.inside - c.outside);
        // At ratio 0.1 the axes are 30 and 21 pixels, which allows 1/30 + 1/21, about 0.081 of the
        // gain: about 20.6 for the blur with its gain of 255, and 0.081 for the edge filter.
        const double tolerance = gain * (1.0 / static_cast<int>(301 * ratio) + 1.0 / static_cast<int>(217 * ratio));
        cv::Mat effective;
        cv::divide(result, photograph, effective);
        EXPECT_LE(PixelCompare::largestDifference(effective, expected), tolerance) << "ratio " << ratio;
    }
}

TEST_P(FrequencyMasks, WriteIntoTheImagesOwnPixels)
{
    std::unique_ptr<iUnaryOperation> filter(GetParam().make(0.25));
    ImgOpenCV image(cv::Mat(100, 100, CV_64FC1, cv::Scalar(1)));
    // This copies the header and not the pixels. If the filter put a new matrix into the image,
    // the data pointers would differ and this header would still show the ones from before.
    const cv::Mat olderHeader = *image.getData();
    filter->calculate(&image);
    EXPECT_EQ(image.getData()->data, olderHeader.data);
    EXPECT_EQ(olderHeader.at<double>(50, 50), GetParam().inside);
    EXPECT_EQ(olderHeader.at<double>(0, 0), GetParam().outside);
}

TEST_P(FrequencyMasks, RefuseColourAndMissingImages)
{
    const RefusedInput refusals[] = {
        {"null", true, cv::Mat(), "input is NULL"},
        {"empty", false, cv::Mat(), "input has zero cols"},
        {"colour", false, cv::Mat(8, 8, CV_64FC3, cv::Scalar(1, 2, 3)),
         "input has wrong number of image channels(input has 3 channels instedOf 1 channels)"}};
    for (const RefusedInput& row : refusals) {
        std::unique_ptr<iUnaryOperation> filter(GetParam().make(0.25));
        EXPECT_TRUE(InPlace::refuses(*filter, row, GetParam().unitName)) << row.title;
    }
}

struct SizeRefusal
{
    double ratio;
    cv::Size image;
    const char* axes;
};

// A semi-axis below one pixel cannot be drawn or blurred, and one beyond int
// cannot be handed to OpenCV: refused before either is tried.
TEST_P(FrequencyMasks, RefuseRatiosThatGiveNoDrawableSemiAxis)
{
    // Either axis alone is enough for a refusal: 10 rows at 0.05 give 0.5, cut to 0, although the
    // 100 columns give a usable 5. The NaN row matters because NaN compares false with any limit,
    // so a test written only as "below 1" would let it pass.
    const MaskCase c = GetParam();
    const SizeRefusal refusals[] = {{0.0, {100, 100}, "0 x 0"},     {-0.25, {100, 80}, "-25 x -20"},
                                    {0.05, {100, 10}, "5 x 0"},     {0.25, {3, 40}, "0 x 10"},
                                    {1e12, {10, 10}, "10000000000000 x 10000000000000"},
                                    {std::nan(""), {10, 10}, "nan x nan"}};
    for (const SizeRefusal& r : refusals) {
        std::unique_ptr<iUnaryOperation> filter(c.make(r.ratio));
        // Kept in a named variable so that the characters behind c_str() last until refuses has
        // returned.
        const std::string message = "input has wrong size for the mask(input has " + std::to_string(r.image.width) +
                                    " cols and " + std::to_string(r.image.height) + " rows, which give semi-axes of " +
                                    r.axes + " pixels instedOf 1 to 2147483647 pixels)";
        const RefusedInput row{"size", false, cv::Mat(r.image, CV_64FC1, cv::Scalar(1)), message.c_str()};
        EXPECT_TRUE(InPlace::refuses(*filter, row, c.unitName)) << r.ratio;
    }
}

TEST_P(FrequencyMasks, AreCountedUnderTheirClassNames)
{
    CounterSnapshot counts;
    iUnaryOperation* filter = GetParam().make(0.25);
    EXPECT_EQ(counts.changes().value(GetParam().className), 1);
    delete filter;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

INSTANTIATE_TEST_SUITE_P(FrequencyMask, FrequencyMasks, testing::Values(blurCore, edgeCore), NamedByTitle());

TEST(DFTBlurCore, KeepsTheCentreAtGain255AndClearsTheCorners)
{
    DFTBlurCore filter(0.25);
    const cv::Mat result = filtered(filter, cv::Mat(100, 100, CV_64FC1, cv::Scalar(1)));
    EXPECT_EQ(result.at<double>(50, 50), 255);
    EXPECT_EQ(result.at<double>(0, 0), 0);
    EXPECT_EQ(result.at<double>(99, 99), 0);
    // A ramp from the centre out to the corner.
    double last = 255;
    // Walks up the diagonal from (50, 50) to (0, 0); the gain may stay level or fall but must not
    // rise again.
    for (int i = 50; i >= 0; --i) {
        const double v = result.at<double>(i, i);
        ASSERT_LE(v, last) << i;
        last = v;
    }
    // The semi-axis and the averaging box are both 25 pixels wide. Around column 80 the box spans
    // columns 68 to 92 while the ellipse ends at column 75, so the mean takes in both sides of the
    // outline and lies strictly between 0 and 255.
    EXPECT_GT(result.at<double>(50, 80), 0);
    EXPECT_LT(result.at<double>(50, 80), 255);

    // Bytes saturate: every bright pixel well inside becomes 255.
    cv::Mat bytes(100, 100, CV_8UC1, cv::Scalar(3));
    // A full gain would make 3 x 255 = 765, and any gain from 85 upwards already reaches 255. The
    // block therefore comes out even although the mask is not at its full height all over it.
    const cv::Mat saturated = filtered(filter, bytes);
    EXPECT_TRUE(samePixels(saturated(cv::Rect(40, 40, 20, 20)), cv::Mat(20, 20, CV_8UC1, cv::Scalar(255))));
    EXPECT_EQ(saturated.at<uchar>(0, 0), 0);
}

TEST(DFTEdgeCore, ClearsTheCentreAndKeepsOrClearsEachByte)
{
    DFTEdgeCore filter(0.25);
    const cv::Mat ones = filtered(filter, cv::Mat(100, 100, CV_64FC1, cv::Scalar(1)));
    EXPECT_EQ(ones.at<double>(50, 50), 0);
    EXPECT_EQ(ones.at<double>(0, 0), 1);
    EXPECT_EQ(ones.at<double>(99, 0), 1);

    // The lower bound of 1 keeps zeros out of the input, so a 0 in the result comes from the
    // filter.
    const cv::Mat bytes = RandomImage::uniform(100, 100, CV_8UC1, 43, 1, 256);
    const cv::Mat result = filtered(filter, bytes);
    const cv::Mat kept = result == bytes;
    const cv::Mat cleared = result == 0;
    // For bytes the ramp has to collapse to a gain of 0 or 1. A pixel of 100 scaled to 50 would be
    // in neither mask and bring the count below 10000.
    EXPECT_EQ(cv::countNonZero(kept | cleared), 100 * 100);
    EXPECT_GT(cv::countNonZero(kept), 0);
    EXPECT_GT(cv::countNonZero(cleared), 0);
}

// A ratio of 0.5 or more reaches past the border; the mask is clipped.
TEST(FrequencyMask, EllipsesPastTheBorderAreClipped)
{
    for (double ratio : {0.5, 0.8, 3.0}) {
        DFTBlurCore filter(ratio);
        const cv::Mat result = filtered(filter, cv::Mat(40, 60, CV_32FC1, cv::Scalar(1)));
        // At ratio 3.0 the semi-axes are 180 and 120 pixels on an image of 60 x 40, so the ellipse
        // covers the whole image and the centre must still get the full gain.
        EXPECT_EQ(result.at<float>(20, 30), 255) << ratio;
    }
}
