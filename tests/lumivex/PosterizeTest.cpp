/*
 * Pins down how the Posterize filter maps 8-bit levels, which counts and images it refuses, and
 * how its status behaves. Nearly every case feeds it allLevels(), a row in which the column number
 * is the input level, so one result row shows the whole mapping. The filter works in place on an
 * ImgOpenCV; the cases that expect a result go through InPlace::filtered, the others call
 * calculate() and compare the image with its input. An error status blocks calculate() until
 * reset(), which is why the order of calls matters in the refusal cases.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Filters/Posterize.h"
#include "samples/CounterSnapshot.h"
#include "support/InPlace.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RefusedInput.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <set>
#include <utility>
#include <vector>

using InPlace::filtered;
using PixelCompare::samePixels;

namespace
{
// Every level 0 to 255 once, in one row.
cv::Mat allLevels(int channels = 1)
{
    cv::Mat levels(1, 256, CV_8UC1);
    for (int i = 0; i < 256; ++i) {
        levels.at<uchar>(0, i) = static_cast<uchar>(i);
    }
    if (channels == 1) {
        return levels;
    }
    std::vector<cv::Mat> planes(channels);
    for (int c = 0; c < channels; ++c) {
        // Cloned because the planes would otherwise share one buffer, and flipping one would flip
        // all.
        planes[c] = levels.clone();
        // Flip code 1 mirrors the columns, while code 0 swaps rows and changes nothing in a single
        // row. Odd channels therefore run downwards: column 10 holds 10, 245, 10.
        cv::flip(planes[c], planes[c], c % 2);
    }
    cv::Mat merged;
    cv::merge(planes, merged);
    return merged;
}
}

struct LevelsExample
{
    const char* title;
    int levels;
    // Input level and the level it becomes.
    std::vector<std::pair<int, int>> mapped;

    friend void PrintTo(const LevelsExample& c, std::ostream* os) { *os << c.title; }
};

class PosterizeExamples : public testing::TestWithParam<LevelsExample>
{
};

// With 3 levels a bucket is 256 / 3 = 85 inputs wide, so 84 is still 0, 85 becomes 255 / 2 = 127
// and 170 becomes 255. Input 255 falls past the third bucket and has to stay at 255.
TEST_P(PosterizeExamples, MapTheBucketsOntoEvenlySpreadLevels)
{
    Posterize filter(GetParam().levels);
    const cv::Mat result = filtered(filter, allLevels());
    for (const auto& [input, output] : GetParam().mapped) {
        EXPECT_EQ(result.at<uchar>(0, input), output) << "input " << input;
    }
}

// One level is bucket 0 alone, which maps to 0 (the table would divide by
// zero).
INSTANTIATE_TEST_SUITE_P(
    Posterize, PosterizeExamples,
    testing::Values(LevelsExample{"Levels1", 1, {{0, 0}, {128, 0}, {255, 0}}},
                    LevelsExample{"Levels2", 2, {{0, 0}, {127, 0}, {128, 255}, {255, 255}}},
                    LevelsExample{"Levels3", 3, {{0, 0}, {84, 0}, {85, 127}, {169, 127}, {170, 255}, {255, 255}}},
                    LevelsExample{"Levels4", 4, {{0, 0}, {63, 0}, {64, 85}, {127, 85}, {128, 170}, {191, 170}, {192, 255},
                                      {255, 255}}},
                    LevelsExample{"Levels255", 255, {{0, 0}, {127, 127}, {128, 128}, {254, 255}, {255, 255}}}),
    NamedByTitle());

// For every valid count: a non-decreasing map from 0 to 255, constant over
// each bucket of 256 / levels inputs, with at least as many output levels as
// asked for (buckets that reach past 255 share it).
TEST(Posterize, EveryCountGivesAStepFunctionFromBlackToWhite)
{
    // Starts at 2 because a single level turns everything to 0 and could not end at 255.
    for (int levels = 2; levels <= 255; ++levels) {
        Posterize filter(levels);
        const cv::Mat result = filtered(filter, allLevels());
        const int step = 256 / levels;
        std::set<int> outputs;
        for (int i = 0; i < 256; ++i) {
            const int v = result.at<uchar>(0, i);
            outputs.insert(v);
            if (i > 0) {
                ASSERT_LE(result.at<uchar>(0, i - 1), v) << levels << " levels, input " << i;
                // Only a multiple of the step may begin a new level. With 3 levels the output may
                // change at 85, 170 and 255 and nowhere else.
                if (i % step != 0) {
                    ASSERT_EQ(v, result.at<uchar>(0, i - 1)) << levels << " levels, input " << i;
                }
            }
        }
        ASSERT_EQ(result.at<uchar>(0, 0), 0);
        ASSERT_EQ(result.at<uchar>(0, 255), 255);
        ASSERT_GE(static_cast<int>(outputs.size()), levels);
    }
}

TEST(Posterize, UsesOneTableForEveryChannel)
{
    Posterize filter(4);
    const cv::Mat colour = allLevels(3);
    const cv::Mat result = filtered(filter, colour);
    ASSERT_EQ(result.type(), CV_8UC3);
    // The grey result doubles as the expected table, as its column number is the input level. In
    // the second channel, column 10 holds 245 and must equal column 245 here.
    const cv::Mat grey = filtered(filter, allLevels());
    std::vector<cv::Mat> inputs;
    std::vector<cv::Mat> outputs;
    cv::split(colour, inputs);
    cv::split(result, outputs);
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(outputs[c].at<uchar>(0, i), grey.at<uchar>(0, inputs[c].at<uchar>(0, i)));
        }
    }
}

TEST(Posterize, RefusesCountsOutsideOneTo255AndKeepsThem)
{
    // These are the nearest values outside either end of the range, and a negative one.
    for (int levels : {0, -3, 256}) {
        Posterize filter(levels);
        EXPECT_EQ(filter.levels(), levels);
        // The message starts with the class name preceded by its length, 9 letters.
        EXPECT_EQ(filter.getStatusMessage(),
                  "9Posterize: Parameter levels(value =" + QString::number(levels) + ") is out of range <1, 255>.");
        const cv::Mat input = allLevels();
        ImgOpenCV image(input);
        filter.calculate(&image);
        EXPECT_TRUE(samePixels(*image.getData(), input));
        // A refused count never reaches the table, also after reset().
        filter.reset();
        EXPECT_NO_THROW(filter.calculate(&image));
        // reset() clears the earlier error, so a status of 1 here shows that calculate() checked
        // the count again and refused it anew.
        EXPECT_EQ(filter.getStatus(), 1);
        EXPECT_TRUE(samePixels(*image.getData(), input));
    }
}

TEST(Posterize, AValidCountReplacesARefusedOneButNotTheStatus)
{
    Posterize filter(8);
    filter.setLevels(300);
    EXPECT_EQ(filter.levels(), 300);
    EXPECT_EQ(filter.getStatusMessage(), "9Posterize: Parameter levels(value =300) is out of range <1, 255>.");
    filter.setLevels(2);
    EXPECT_EQ(filter.levels(), 2);
    // A good count does not wipe the error left by 300, so the next calculate() must leave the
    // image alone.
    EXPECT_EQ(filter.getStatus(), 1);
    ImgOpenCV image(allLevels());
    filter.calculate(&image);
    EXPECT_TRUE(samePixels(*image.getData(), allLevels()));

    // Only now does the count of 2 take effect: 127 falls in the lower half and becomes 0, 128
    // becomes 255.
    filter.reset();
    const cv::Mat result = filtered(filter, allLevels());
    EXPECT_EQ(result.at<uchar>(0, 127), 0);
    EXPECT_EQ(result.at<uchar>(0, 128), 255);
}

TEST(Posterize, RefusesMissingAndDeeperImagesWithoutThrowing)
{
    // Each row holds a title, whether a null image is passed, the pixels and the expected message.
    // In the last row type 2 is CV_16UC1, which fails the 8-bit depth condition of OpenCV's
    // look-up. The quoted text is OpenCV's own assertion, so a change of its wording there breaks
    // this row.
    const RefusedInput refusals[] = {
        {"null", true, cv::Mat(), "input is NULL"},
        {"empty", false, cv::Mat(), "input has zero cols"},
        {"words", false, cv::Mat(3, 3, CV_16UC1, cv::Scalar(300)),
         "input was refused by the look-up table (input has type=2): Assertion failed: (lutcn == cn || lutcn == 1) && "
         "_lut.total() == 256 && _lut.isContinuous() && (depth == CV_8U || depth == CV_8S)"}};
    for (const RefusedInput& row : refusals) {
        Posterize filter(4);
        EXPECT_TRUE(InPlace::refuses(filter, row, "9Posterize")) << row.title;
    }
}

TEST(Posterize, IsCountedUnderItsClassName)
{
    CounterSnapshot counts;
    // Held and deleted through the interface, so the count returns to its old value only if
    // destruction reaches the concrete class.
    iUnaryOperation* filter = new Posterize(4);
    EXPECT_EQ(counts.changes().value("Posterize"), 1);
    delete filter;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
