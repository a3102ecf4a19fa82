/*
 * Feeds hand-drawn masks to a unit that finds a white blob and returns it as a cropped, filled
 * one-channel image together with the place it was cut from. Each case draws rectangles on a black
 * canvas, wraps the matrix in an ImgOpenCV and compares the returned segment's offset, size and
 * pixels with the known geometry. The segment belongs to the unit, so the tests read it while the
 * unit is alive and never delete it. A mask with nothing in it gives an empty segment, whereas a
 * mask that is refused gives NULL and a status that stays set.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Data/ImgSegment.h"
#include "lumivex/Filters/SegmentFromMask.h"
#include "samples/CounterSnapshot.h"
#include "support/BinaryImage.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RefusedInput.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

using PixelCompare::samePixels;

namespace
{
// The canvas is 100 rows by 120 columns; the rectangles drawn by the tests must fit inside it,
// since taking a region outside a matrix throws.
cv::Mat blank()
{
    return BinaryImage::blank(100, 120);
}

// A mask of one white rectangle.
cv::Mat withBlob(cv::Rect blob)
{
    cv::Mat mask = blank();
    mask(blob).setTo(255);
    return mask;
}

// Counts nonzero pixels, so any value but 0 passes, and a matrix without pixels passes as 0 == 0.
// The tests therefore check the size of the cut as well.
bool allWhite(const cv::Mat& m)
{
    return cv::countNonZero(m) == static_cast<int>(m.total());
}
}

TEST(SegmentFromMask, CutsAFilledRectangleAtItsPlace)
{
    // cv::Rect takes x, y, width, height: 10 wide and 20 high means 20 rows and 10 columns below,
    // with the offset at x 30, y 40.
    cv::Mat pixels = withBlob(cv::Rect(30, 40, 10, 20));
    ImgOpenCV mask(pixels);
    SegmentFromMask unit("");
    ImgSegment* segment = unit.calculate(&mask);
    ASSERT_NE(segment, nullptr);
    const cv::Mat& cut = *segment->getDataConst();
    EXPECT_EQ(cut.type(), CV_8UC1);
    EXPECT_EQ(cut.rows, 20);
    EXPECT_EQ(cut.cols, 10);
    EXPECT_TRUE(allWhite(cut));
    EXPECT_EQ(segment->offset(), cv::Point(30, 40));
    EXPECT_EQ(segment->getName(), "");
    // The caller's mask keeps its pixels.
    EXPECT_TRUE(samePixels(*mask.getDataConst(), pixels));
    EXPECT_EQ(unit.getStatus(), 0);
}

TEST(SegmentFromMask, FillsTheHolesOfARing)
{
    cv::Mat pixels = withBlob(cv::Rect(20, 15, 60, 50));
    // Leaves a frame 10 pixels thick: 1800 of the 3000 pixels in the box are white, yet the cut
    // must have all 3000 set.
    pixels(cv::Rect(30, 25, 40, 30)).setTo(0);
    ImgOpenCV mask(pixels);
    SegmentFromMask unit("Meat");
    ImgSegment* segment = unit.calculate(&mask);
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->offset(), cv::Point(20, 15));
    EXPECT_EQ(segment->getDataConst()->size(), cv::Size(60, 50));
    EXPECT_TRUE(allWhite(*segment->getDataConst()));
    EXPECT_EQ(segment->getName(), "Meat");
}

// Of two blobs the one with the larger box is cut; a small blob inside that
// box but outside the larger blob stays 0.
TEST(SegmentFromMask, CutsOnlyTheBlobWithTheLargestBox)
{
    cv::Mat pixels = blank();
    // The L is kept in a matrix of its own because it is also the expected result: its arms span a
    // 50 x 50 box at (10, 10), and the rest of that box must stay 0.
    cv::Mat ell = withBlob(cv::Rect(10, 10, 10, 50));
    ell(cv::Rect(10, 50, 50, 10)).setTo(255);
    pixels += ell;
    pixels(cv::Rect(40, 20, 5, 5)).setTo(255);
    pixels(cv::Rect(90, 70, 25, 25)).setTo(255);
    ImgOpenCV mask(pixels);
    SegmentFromMask unit("");
    ImgSegment* segment = unit.calculate(&mask);
    ASSERT_NE(segment, nullptr);
    const cv::Rect box(10, 10, 50, 50);
    EXPECT_EQ(segment->offset(), box.tl());
    EXPECT_TRUE(samePixels(*segment->getDataConst(), ell(box)));
}

TEST(SegmentFromMask, ReplacesItsSegmentAtEveryCall)
{
    CounterSnapshot counts;
    SegmentFromMask* unit = new SegmentFromMask("Meat");
    EXPECT_EQ(counts.changes().value("SegmentFromMask"), 1);
    EXPECT_EQ(counts.changes().value("ImgSegment"), 0);
    cv::Mat first = withBlob(cv::Rect(5, 5, 10, 10));
    cv::Mat second = withBlob(cv::Rect(50, 60, 4, 8));
    ImgOpenCV a(first);
    ImgOpenCV b(second);
    unit->calculate(&a);
    ImgSegment* latest = unit->calculate(&b);
    // Two calls leave one segment alive, so a pointer from an earlier call must not be used after
    // the next one.
    EXPECT_EQ(counts.changes().value("ImgSegment"), 1);
    EXPECT_EQ(latest->offset(), cv::Point(50, 60));
    EXPECT_EQ(latest->getDataConst()->size(), cv::Size(4, 8));
    delete static_cast<iUnaryOperationG<ImgOpenCV, ImgSegment>*>(unit);
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

// The search treats the outer frame of the mask as background, as the
// contour search always did here: a blob on the border loses that row and
// column.
TEST(SegmentFromMask, LeavesOutTheOuterFrameOfTheMask)
{
    // The blob covers x 0 to 9 and y 0 to 19; without column 0 and row 0, 9 x 19 pixels remain,
    // starting at (1, 1).
    cv::Mat pixels = withBlob(cv::Rect(0, 0, 10, 20));
    ImgOpenCV mask(pixels);
    SegmentFromMask unit("");
    ImgSegment* segment = unit.calculate(&mask);
    EXPECT_EQ(segment->offset(), cv::Point(1, 1));
    EXPECT_EQ(segment->getDataConst()->size(), cv::Size(9, 19));
    EXPECT_TRUE(allWhite(*segment->getDataConst()));
}

TEST(SegmentFromMask, GivesAnEmptySegmentForAMaskWithoutBlobs)
{
    // Finding nothing is not an error: the pointer is valid and the status stays 0, so a caller
    // has to test the segment's matrix for emptiness, not only the pointer for NULL.
    ImgOpenCV mask(blank());
    SegmentFromMask unit("Meat");
    ImgSegment* segment = unit.calculate(&mask);
    ASSERT_NE(segment, nullptr);
    EXPECT_TRUE(segment->getDataConst()->empty());
    EXPECT_EQ(segment->offset(), cv::Point(0, 0));
    EXPECT_EQ(unit.getStatus(), 0);
}

class SegmentFromMaskRefusals : public testing::TestWithParam<RefusedInput>
{
};

// Mended: masks the contour search cannot take give NULL and status 1
// instead of an exception, and a missing mask is not read.
TEST_P(SegmentFromMaskRefusals, GiveNoSegment)
{
    const RefusedInput r = GetParam();
    SegmentFromMask unit("Meat");
    ImgOpenCV mask(r.pixels);
    EXPECT_EQ(unit.calculate(r.null ? nullptr : &mask), nullptr);
    EXPECT_EQ(unit.getStatus(), 1);
    EXPECT_EQ(unit.getStatusMessage(), r.message);

    // The status does not stop the next call.
    cv::Mat good = withBlob(cv::Rect(5, 5, 10, 10));
    // The unit is not reset in between, so a good result comes back while the old message is still
    // there; the returned pointer, not the status, tells how this call went.
    ImgOpenCV goodMask(good);
    EXPECT_NE(unit.calculate(&goodMask), nullptr);
    EXPECT_EQ(unit.getStatusMessage(), r.message);
}

// Type 16 is CV_8UC3, type 2 is CV_16UC1 and the wanted 0 is CV_8UC1. A default cv::Mat also
// reports type 0, so the empty mask is caught by its column count and not by its type.
INSTANTIATE_TEST_SUITE_P(
    SegmentFromMask, SegmentFromMaskRefusals,
    testing::Values(RefusedInput{"Null", true, cv::Mat(), "15SegmentFromMask: mask is NULL"},
                    RefusedInput{"Empty", false, cv::Mat(), "15SegmentFromMask: mask has zero cols"},
                    RefusedInput{"Colour", false, cv::Mat(8, 8, CV_8UC3, cv::Scalar::all(255)),
                                "15SegmentFromMask: mask has wrong type of image data(mask has type=16 instedOf type "
                                "= 0)"},
                    RefusedInput{"Wide", false, cv::Mat(8, 8, CV_16UC1, cv::Scalar(255)),
                                "15SegmentFromMask: mask has wrong type of image data(mask has type=2 instedOf type = "
                                "0)"}),
    NamedByTitle());
