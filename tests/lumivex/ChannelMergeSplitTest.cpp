/*
 * Tests Merge, which joins three one-channel images into one, and Split, which takes a
 * three-channel image apart. Both keep their result images and refill them, so pointers from one
 * call show the content of the next. The tests check channel order, the round trip through both
 * units, and that refused input sets status 1 and leaves earlier results or output pointers alone.
 * Random planes are the input, compared with what went in and not with fixed values.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Operations/Merge.h"
#include "lumivex/Operations/Split.h"
#include "samples/CounterSnapshot.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"
#include "support/RefusedInput.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace
{
// The seed is fixed, but the generator is shared by the whole file, so the pixels a test gets
// depend on what was drawn before it.
cv::RNG rng(22);

cv::Mat randomPlane(int rows, int cols, int type = CV_8UC1)
{
    // The range fits each depth used here, from 8-bit to floating point.
    return RandomImage::uniform(rng, rows, cols, type, 0, 250);
}

cv::Mat channelOf(const cv::Mat& m, int channel)
{
    cv::Mat plane;
    cv::extractChannel(m, plane, channel);
    return plane;
}
}

// The merged type keeps the depth of the planes and has three channels. Note that cv::Size(4, 3)
// is width before height, for planes of 3 rows and 4 columns.
TEST(Merge, JoinsThePlanesInArgumentOrderIntoItsOwnImage)
{
    for (int depth : {CV_8U, CV_16S, CV_32F}) {
        ImgOpenCV planes[3] = {ImgOpenCV(randomPlane(3, 4, CV_MAKETYPE(depth, 1))),
                               ImgOpenCV(randomPlane(3, 4, CV_MAKETYPE(depth, 1))),
                               ImgOpenCV(randomPlane(3, 4, CV_MAKETYPE(depth, 1)))};
        Merge merge;
        iTernaryOperation* asTernary = &merge;
        ImgOpenCV* merged = asTernary->calculate(&planes[0], &planes[1], &planes[2]);
        ASSERT_NE(merged, nullptr);
        EXPECT_EQ(merged->getDataConst()->type(), CV_MAKETYPE(depth, 3));
        EXPECT_EQ(merged->getDataConst()->size(), cv::Size(4, 3));
        for (int c = 0; c < 3; ++c) {
            EXPECT_TRUE(PixelCompare::samePixels(channelOf(*merged->getDataConst(), c), *planes[c].getDataConst()))
                << "depth " << depth << " channel " << c;
        }
        EXPECT_EQ(merge.getStatus(), 0);

        // The same image again, with the new planes.
        EXPECT_EQ(merge.mergeImages(&planes[2], &planes[1], &planes[0]), merged);
        EXPECT_TRUE(PixelCompare::samePixels(channelOf(*merged->getDataConst(), 0), *planes[2].getDataConst()));
    }
}

TEST(Split, GivesTheThreePlanesInChannelOrderInTheSameImagesEachTime)
{
    const cv::Mat first = randomPlane(3, 4, CV_8UC3);
    ImgOpenCV image(first);
    Split split;
    ImgOpenCV* planes[3] = {nullptr, nullptr, nullptr};
    // The caller passes the addresses of its pointers, and Split points them at images that it
    // owns.
    split.splitImage(&image, &planes[0], &planes[1], &planes[2]);
    ASSERT_EQ(split.getStatus(), 0);
    for (int c = 0; c < 3; ++c) {
        ASSERT_NE(planes[c], nullptr);
        EXPECT_TRUE(PixelCompare::samePixels(*planes[c]->getDataConst(), channelOf(first, c)));
    }

    // Merged back, the planes give the image again.
    Merge merge;
    ImgOpenCV* merged = merge.mergeImages(planes[0], planes[1], planes[2]);
    ASSERT_NE(merged, nullptr);
    EXPECT_TRUE(PixelCompare::samePixels(*merged->getDataConst(), first));

    // Another size and depth than the first image, so the kept images have to be reallocated
    // inside while their addresses stay the same.
    const cv::Mat second = randomPlane(6, 2, CV_16UC3);
    image.setImg(second);
    ImgOpenCV* again[3] = {nullptr, nullptr, nullptr};
    iOperation1In3Out<ImgOpenCV, ImgOpenCV, ImgOpenCV, ImgOpenCV>* asInterface = &split;
    asInterface->calculate(&image, &again[0], &again[1], &again[2]);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(again[c], planes[c]);
        // Read through the pointers of the first call, which now show the second image.
        EXPECT_TRUE(PixelCompare::samePixels(*planes[c]->getDataConst(), channelOf(second, c)));
    }
}

namespace
{
struct MergeRefusal
{
    const char* title;
    // Replaces one plane of three good 4 x 3 8-bit planes; index 0 to 2.
    int plane;
    // Makes the image when the test runs; the caller owns it. It may return null for the null
    // cases.
    std::function<ImgOpenCV*()> replacement;
    const char* message;

    friend void PrintTo(const MergeRefusal& r, std::ostream* os) { *os << r.title; }
};

class MergeRefusals : public testing::TestWithParam<MergeRefusal>
{
};

ImgOpenCV* made(const cv::Mat& m)
{
    // The caller must delete it; the tests put it into a unique_ptr at once.
    return new ImgOpenCV(m);
}
}

TEST_P(MergeRefusals, SetStatusOneReturnNullAndKeepTheLastMerge)
{
    std::vector<std::unique_ptr<ImgOpenCV>> planes;
    for (int c = 0; c < 3; ++c) {
        planes.emplace_back(made(randomPlane(3, 4)));
    }
    Merge merge;
    ImgOpenCV* result = merge.mergeImages(planes[0].get(), planes[1].get(), planes[2].get());
    ASSERT_NE(result, nullptr);
    // A clone, because the result image belongs to the Merge and the next successful call refills
    // it.
    const cv::Mat earlier = result->getDataConst()->clone();

    std::unique_ptr<ImgOpenCV> replacement(GetParam().replacement());
    ImgOpenCV* inputs[3] = {planes[0].get(), planes[1].get(), planes[2].get()};
    // Only the input list changes; the good planes stay at hand for the calls after the refusal.
    inputs[GetParam().plane] = replacement.get();
    EXPECT_EQ(merge.mergeImages(inputs[0], inputs[1], inputs[2]), nullptr);
    EXPECT_EQ(merge.getStatus(), 1);
    EXPECT_EQ(merge.getStatusMessage(), QString("5Merge: ") + GetParam().message);
    EXPECT_TRUE(PixelCompare::samePixels(*result->getDataConst(), earlier));

    // Refused until reset, good planes too.
    EXPECT_EQ(merge.mergeImages(planes[0].get(), planes[1].get(), planes[2].get()), nullptr);
    // The status set by the refusal blocks the unit until this call. After it the same result
    // object is used again.
    merge.reset();
    EXPECT_EQ(merge.mergeImages(planes[0].get(), planes[1].get(), planes[2].get()), result);
}

// Channels 2 and 3 are measured against channel 1, so a plane of 5 columns is reported against its
// 4. The type numbers are OpenCV's: CV_8UC1 is 0, CV_16UC1 is 2 and CV_32FC1 is 5.
INSTANTIATE_TEST_SUITE_P(
    Messages, MergeRefusals,
    testing::Values(
        MergeRefusal{"channel1 NULL", 0, [] { return nullptr; }, "channel1 is NULL"},
        MergeRefusal{"channel1 of three channels", 0, [] { return made(randomPlane(3, 4, CV_8UC3)); },
                     "channel1 has wrong number of image channels(channel1 has 3 channels instedOf 1 channels)"},
        MergeRefusal{"channel1 empty", 0, [] { return new ImgOpenCV; }, "channel1 has zero cols"},
        MergeRefusal{"channel2 of other width", 1, [] { return made(randomPlane(3, 5)); },
                     "channel2 cols count does not match(channel2 has 5 cols and channel1 has 4 cols)"},
        MergeRefusal{"channel2 of other height", 1, [] { return made(randomPlane(2, 4)); },
                     "channel2 rows count does not match(channel2 has 2 rows and channel1 has 3 rows)"},
        MergeRefusal{"channel2 NULL", 1, [] { return nullptr; }, "channel2 is NULL"},
        MergeRefusal{"channel3 of two channels", 2, [] { return made(randomPlane(3, 4, CV_8UC2)); },
                     "channel3 has wrong number of image channels(channel3 has 2 channels instedOf 1 channels)"},
        MergeRefusal{"channel3 of other width", 2, [] { return made(randomPlane(3, 1)); },
                     "channel3 cols count does not match(channel3 has 1 cols and channel1 has 4 cols)"},
        // Planes of mixed depth reached OpenCV, which threw.
        MergeRefusal{"channel2 of another depth", 1, [] { return made(randomPlane(3, 4, CV_16UC1)); },
                     "channel2 type count does not match(channel2 has type 2and channel1 has type 0)"},
        MergeRefusal{"channel3 of another depth", 2, [] { return made(randomPlane(3, 4, CV_32FC1)); },
                     "channel3 type count does not match(channel3 has type 5and channel1 has type 0)"}));

namespace
{
class SplitRefusals : public testing::TestWithParam<RefusedInput>
{
};
}

TEST_P(SplitRefusals, SetStatusOneAndLeaveTheOutputsAsTheyWere)
{
    ImgOpenCV input(GetParam().pixels);
    Split split;
    // A stand-by image whose address fills the three outputs. If a refused call set an output,
    // even to null, it would no longer point here.
    ImgOpenCV mark;
    ImgOpenCV* outputs[3] = {&mark, &mark, &mark};
    // The null flag decides what is passed; the input image is made in either case.
    split.splitImage(GetParam().null ? nullptr : &input, &outputs[0], &outputs[1], &outputs[2]);
    EXPECT_EQ(split.getStatus(), 1);
    EXPECT_EQ(split.getStatusMessage(), QString("5Split: ") + GetParam().message);
    for (ImgOpenCV* output : outputs) {
        EXPECT_EQ(output, &mark);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, SplitRefusals,
    testing::Values(
        RefusedInput{"NULL", true, cv::Mat(), "input is NULL"},
        RefusedInput{"empty", false, cv::Mat(), "input has zero cols"},
        RefusedInput{"one channel", false, randomPlane(3, 4),
                     "input has wrong number of image channels(input has 1 channels instedOf 3 channels)"},
        RefusedInput{"four channels", false, randomPlane(3, 4, CV_8UC4),
                     "input has wrong number of image channels(input has 4 channels instedOf 3 channels)"}));

// The result images exist from construction on: one in Merge and three in Split, so the count of
// ImgOpenCV goes from 1 to 4 before anything is calculated.
TEST(MergeAndSplit, AreCountedWithTheirResultImages)
{
    CounterSnapshot snapshot;
    iMerge* merge = new Merge;
    EXPECT_EQ(snapshot.changes().value("Merge"), 1);
    EXPECT_EQ(snapshot.changes().value("ImgOpenCV"), 1);
    iSplit* split = new Split;
    EXPECT_EQ(snapshot.changes().value("Split"), 1);
    EXPECT_EQ(snapshot.changes().value("ImgOpenCV"), 4);
    // A unit that has not run yet has an empty message, without even its name.
    EXPECT_EQ(merge->getUnit()->getStatusMessage(), "");
    delete merge;
    delete split;
    // Deleting the two units has to take their four result images along, or the ImgOpenCV count
    // would stay raised.
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
