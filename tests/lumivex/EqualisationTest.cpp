/*
 * Tests two histogram equalisation filters. EqualizeHist runs through the InPlace helpers, and its
 * result is compared pixel by pixel with hand-worked values and with cv::equalizeHist; unsuitable
 * inputs must be refused with an exact message. LossyEqualizeHist is checked for the status and
 * message it records, first for its thresholds at construction and then for its image in
 * calculate, which must leave the pixels as they were. Deleting both filters must bring the
 * instance counts back to where they began.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Filters/EqualizeHist.h"
#include "lumivex/Filters/LossyEqualizeHist.h"
#include "samples/CounterSnapshot.h"
#include "support/InPlace.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"
#include "support/RefusedInput.h"
#include "support/SampleData.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <functional>
#include <memory>

using InPlace::filtered;
using PixelCompare::samePixels;

namespace
{
// Prefix of the messages LossyEqualizeHist sets here. Messages are compared as whole strings, so
// the library's text and this one have to change together.
const QString defaultName = "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING)";

cv::Mat openCVEqualised(const cv::Mat& input)
{
    cv::Mat expected;
    cv::equalizeHist(input, expected);
    return expected;
}
}

TEST(EqualizeHist, SpreadsTwoLevelsToTheEndsAndKeepsASingleLevel)
{
    EqualizeHist filter;
    // Each level fills 12 of the 24 pixels. The lowest level maps to 0, and 20 maps to 255 * (24 -
    // 12) / (24 - 12) = 255, the count of the lowest level being left out of both parts.
    cv::Mat halves(4, 6, CV_8UC1, cv::Scalar(10));
    halves.rowRange(2, 4).setTo(20);
    cv::Mat expected(4, 6, CV_8UC1, cv::Scalar(0));
    expected.rowRange(2, 4).setTo(255);
    EXPECT_TRUE(samePixels(filtered(filter, halves), expected));

    // With one level the same formula would divide by 25 - 25 = 0, so this case needs its own
    // path: 93 has to come back as 93.
    const cv::Mat single(5, 5, CV_8UC1, cv::Scalar(93));
    EXPECT_TRUE(samePixels(filtered(filter, single), single));
}

TEST(EqualizeHist, MatchesOpenCVsEqualisationOnAPhotographAndRandomImages)
{
    cv::Mat colour;
    ASSERT_TRUE(SampleData::loadColour("baboon.jpg", colour));
    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    EqualizeHist filter;
    const cv::Mat result = filtered(filter, grey);
    EXPECT_TRUE(samePixels(result, openCVEqualised(grey)));
    // Checked apart from the comparison with OpenCV: in an image of several levels the lowest
    // present must land on 0 and the highest on 255.
    double min = 0;
    double max = 0;
    cv::minMaxLoc(result, &min, &max);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 255);

    cv::RNG rng(21);
    for (int round = 0; round < 30; ++round) {
        const int rows = rng.uniform(1, 40);
        const int cols = rng.uniform(1, 40);
        // A narrow band of levels, which equalisation widens.
        const int low = rng.uniform(0, 200);
        // The band starts at 0 to 199 and its bound lies 1 to 55 above, so the bound is at most
        // 199 + 55 = 254 and fits a byte.
        const cv::Mat input = RandomImage::uniform(rng, rows, cols, CV_8UC1, low, low + rng.uniform(1, 56));
        ASSERT_TRUE(samePixels(filtered(filter, input), openCVEqualised(input))) << input.size();
    }
}

namespace
{
class EqualizeHistRefusals : public testing::TestWithParam<RefusedInput>
{
};
}

TEST_P(EqualizeHistRefusals, LeaveTheImageUnchanged)
{
    EqualizeHist filter;
    EXPECT_TRUE(InPlace::refuses(filter, GetParam(), "12EqualizeHist"));
}

// OpenCV numbers CV_8UC1 as type 0, CV_16UC1 as 2 and CV_32FC1 as 5, hence the figures in the
// messages. The colour image differs in type as well, yet the channel message is the one expected.
INSTANTIATE_TEST_SUITE_P(
    Equalisation, EqualizeHistRefusals,
    testing::Values(RefusedInput{"null", true, cv::Mat(), "input is NULL"},
                    RefusedInput{"empty", false, cv::Mat(), "input has zero cols"},
                    RefusedInput{"words", false, cv::Mat(3, 3, CV_16UC1, cv::Scalar(4)),
                                 "input has wrong type of image data(input has type=2 instedOf type = 0)"},
                    RefusedInput{"floats", false, cv::Mat(3, 3, CV_32FC1, cv::Scalar(4)),
                                 "input has wrong type of image data(input has type=5 instedOf type = 0)"},
                    RefusedInput{"colour", false, cv::Mat(3, 3, CV_8UC3, cv::Scalar(4)),
                                 "input has wrong number of image channels(input has 3 channels instedOf 1 "
                                 "channels)"}),
    NamedByTitle());

TEST(LossyEqualizeHist, RefusesThresholdsThatSumToOneOrMore)
{
    // Only the sum counts: 0.5 + 0.5 reaches 1 and is refused, while -5 + 0.99 = -4.01 is accepted
    // although -5 is no fraction.
    const struct
    {
        double low;
        double high;
        bool refused;
    } cases[] = {{0.5, 0.5, true}, {0.9, 0.4, true}, {0.2, 0.3, false}, {-5, 0.99, false}};
    for (const auto& c : cases) {
        LossyEqualizeHist filter(c.low, c.high, 0, cv::Range(0, 0));
        EXPECT_EQ(filter.getStatus(), c.refused ? 1 : 0) << c.low << " + " << c.high;
        EXPECT_EQ(filter.getStatusMessage(),
                  c.refused ? defaultName + ": lowLoseThrash + highLoseThrash have to be lower than 1" : QString());
    }
}

TEST(LossyEqualizeHist, ChecksItsImageAndLeavesItAsItIs)
{
    LossyEqualizeHist filter(0.1, 0.1, 3, cv::Range(2, 9));
    const cv::Mat grey = (cv::Mat_<uchar>(2, 3) << 1, 2, 3, 200, 100, 0);
    ImgOpenCV image(grey);
    // This header shares the pixel buffer and keeps it alive, so a newly allocated buffer could
    // not turn up at the same address and pass the pointer comparison below.
    const cv::Mat olderHeader = *image.getData();
    filter.calculate(&image);
    EXPECT_EQ(filter.getStatus(), 0);
    EXPECT_EQ(image.getData()->data, olderHeader.data);
    EXPECT_TRUE(samePixels(*image.getData(), grey));

    ImgOpenCV colour(cv::Mat(2, 2, CV_8UC3, cv::Scalar(1, 2, 3)));
    filter.calculate(&colour);
    EXPECT_EQ(filter.getStatusMessage(), defaultName + ": inputImage has wrong number of image channels(inputImage "
                                                       "has 3 channels instedOf 1 channels)");
    // Clears the status left by the colour image, so that the null input is judged from a fresh
    // start.
    filter.reset();
    filter.calculate(nullptr);
    EXPECT_EQ(filter.getStatusMessage(), defaultName + ": inputImage is NULL");
}

TEST(LossyEqualizeHist, GivesTheFirstRowAsTheImageRangeOfAnyMatrix)
{
    LossyEqualizeHist filter(0.1, 0.1, 0, cv::Range(0, 0));
    // cv::Range leaves out its end, so (0, 1) is row 0 alone, even for a matrix without rows.
    EXPECT_EQ(filter.getImageRange(cv::Mat()), cv::Range(0, 1));
    EXPECT_EQ(filter.getImageRange(cv::Mat(50, 40, CV_8UC3)), cv::Range(0, 1));
}

TEST(Equalisation, AreCountedUnderTheirClassNames)
{
    CounterSnapshot counts;
    iUnaryOperation* plain = new EqualizeHist;
    // These thresholds sum to 1 and are refused, but the object exists all the same and must be
    // counted and uncounted like a valid one.
    iUnaryOperation* lossy = new LossyEqualizeHist(0.5, 0.5, 0, cv::Range(0, 0));
    EXPECT_EQ(counts.changes().value("EqualizeHist"), 1);
    EXPECT_EQ(counts.changes().value("LossyEqualizeHist"), 1);
    delete plain;
    delete lossy;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
