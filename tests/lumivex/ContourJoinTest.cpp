#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Filters/ContourJoin.h"
#include "samples/CounterSnapshot.h"
#include "support/BinaryImage.h"
#include "support/InPlace.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RefusedInput.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <functional>
#include <ostream>

using PixelCompare::samePixels;

namespace
{
// Two blobs 10 wide and 20 high with their tops on row 10 and 5 empty
// columns between them: their boxes are 5 apart, their outlines 6.
cv::Mat twoBlobs()
{
    cv::Mat m(40, 60, CV_8UC1, cv::Scalar(0));
    m(cv::Rect(10, 10, 10, 20)).setTo(255);
    m(cv::Rect(25, 10, 10, 20)).setTo(255);
    return m;
}

cv::Mat joined(double maxDistance, const cv::Mat& input, cv::Size minSize = cv::Size(5, 5))
{
    ContourJoin join(maxDistance, minSize);
    return InPlace::filtered(join, input);
}

cv::Mat box(cv::Rect rect)
{
    cv::Mat m = BinaryImage::blank(60, 60);
    m(rect).setTo(255);
    return m;
}
}

struct GapCase
{
    const char* title;
    double maxDistance;
    bool filled;

    friend void PrintTo(const GapCase& c, std::ostream* os) { *os << c.title; }
};

class ContourJoinGaps : public testing::TestWithParam<GapCase>
{
};

// Boxes 5 apart are paired from a distance of 5, but their outlines face
// each other only from 6; below that the image is only redrawn.
TEST_P(ContourJoinGaps, FillTheGapOnlyWhenTheOutlinesFaceEachOther)
{
    const GapCase c = GetParam();
    cv::Mat expected = twoBlobs();
    if (c.filled) {
        expected(cv::Rect(10, 10, 25, 20)).setTo(255);
    }
    EXPECT_TRUE(samePixels(joined(c.maxDistance, twoBlobs()), expected));
}

INSTANTIATE_TEST_SUITE_P(ContourJoin, ContourJoinGaps,
                         testing::Values(GapCase{"BoxesTooFar", 4.9, false}, GapCase{"OutlinesTooFar", 5, false},
                                         GapCase{"Facing", 6, true}, GapCase{"FarReach", 9, true},
                                         GapCase{"Negative", -1, false}),
                         NamedByTitle());

TEST(ContourJoin, LeavesAnImageOfFewerThanTwoCandidatesAsItWas)
{
    cv::Mat grey(40, 60, CV_8UC1, cv::Scalar(0));
    EXPECT_TRUE(samePixels(joined(10, grey), grey));
    // One blob with a hole and a grey level: not even redrawn.
    cv::Mat ring = grey.clone();
    cv::circle(ring, cv::Point(30, 20), 12, cv::Scalar(90), 4);
    EXPECT_TRUE(samePixels(joined(10, ring), ring));
    // A second blob below the least size is no candidate.
    cv::Mat small = ring.clone();
    small(cv::Rect(50, 5, 3, 20)).setTo(255);
    EXPECT_TRUE(samePixels(joined(10, small), small));
}

namespace
{
struct TooFewCase
{
    const char* title;
    std::function<cv::Mat()> make;

    friend void PrintTo(const TooFewCase& c, std::ostream* os) { *os << c.title; }
};

class ContourJoinTooFew : public testing::TestWithParam<TooFewCase>
{
};

cv::Mat ring()
{
    cv::Mat m(40, 60, CV_8UC1, cv::Scalar(0));
    cv::circle(m, cv::Point(30, 20), 12, cv::Scalar(90), 4);
    return m;
}
}

// Regression: with fewer than two contours or candidates the input's own
// values were written back into a new buffer, which cut the headers a host
// held onto the image off from it and copied the image for nothing.
TEST_P(ContourJoinTooFew, LeaveTheImageInItsOwnBuffer)
{
    const cv::Mat input = GetParam().make();
    ImgOpenCV image(input);
    const cv::Mat held = *image.getDataConst();
    ContourJoin join(10, cv::Size(5, 5));
    join.calculate(&image);
    EXPECT_EQ(join.getStatus(), 0);
    EXPECT_EQ(image.getDataConst()->data, held.data);
    EXPECT_TRUE(samePixels(held, input));
}

INSTANTIATE_TEST_SUITE_P(
    ContourJoin, ContourJoinTooFew,
    testing::Values(TooFewCase{"NoContour", [] { return cv::Mat(40, 60, CV_8UC1, cv::Scalar(0)); }},
                    TooFewCase{"OneContour", [] { return box(cv::Rect(10, 10, 20, 20)); }},
                    TooFewCase{"OneCandidateAndItsHole", ring},
                    TooFewCase{"SecondBlobBelowTheLeastSize",
                               [] {
                                   cv::Mat m = ring();
                                   m(cv::Rect(50, 5, 3, 20)).setTo(255);
                                   return m;
                               }}),
    NamedByTitle());

// A square ring: the square at `outer` less the hole at `hole`.
cv::Mat withRing(cv::Mat image, cv::Rect outer, cv::Rect hole, int value)
{
    image(outer).setTo(value);
    image(hole).setTo(0);
    return image;
}

// The image with the outlines of its holes cleared: the pixels of a blob
// that border one of its holes.
cv::Mat withoutHoleOutlines(const cv::Mat& image)
{
    std::vector<std::vector<cv::Point>> contours;
    std::vector<cv::Vec4i> hierarchy;
    cv::findContours(image.clone(), contours, hierarchy, cv::RETR_CCOMP, cv::CHAIN_APPROX_NONE);
    cv::Mat result = image.clone();
    for (size_t i = 0; i < contours.size(); ++i) {
        for (const cv::Point& point : hierarchy[i][3] >= 0 ? contours[i] : std::vector<cv::Point>()) {
            result.at<uchar>(point) = 0;
        }
    }
    return result;
}

// Holes are filled with 0 up to their outlines, which run on the blob's own
// pixels: each hole comes back wider by those pixels.
TEST(ContourJoin, RedrawsInteriorsWhiteAndHolesBlackUpToTheirOutlines)
{
    cv::Mat input =
        withRing(cv::Mat(60, 80, CV_8UC1, cv::Scalar(0)), cv::Rect(5, 5, 30, 30), cv::Rect(12, 12, 16, 16), 90);
    input(cv::Rect(60, 10, 10, 40)).setTo(30);
    // Too small to be a candidate, but drawn again all the same.
    input(cv::Rect(45, 5, 2, 2)).setTo(200);
    const cv::Mat expected = withoutHoleOutlines((input > 0) & 255);
    // The four sides of the hole, its corners cut.
    EXPECT_EQ(cv::countNonZero((input > 0) & 255) - cv::countNonZero(expected), 4 * 16);
    EXPECT_TRUE(samePixels(joined(2, input), expected));
}

// A blob in the hole of another has a parent: it is filled with 0 when the
// image is redrawn.
TEST(ContourJoin, DropsABlobInsideAHole)
{
    const cv::Mat ring =
        withRing(cv::Mat(60, 80, CV_8UC1, cv::Scalar(0)), cv::Rect(5, 5, 40, 40), cv::Rect(10, 10, 30, 30), 255);
    cv::Mat input = ring.clone();
    input(cv::Rect(20, 20, 10, 10)).setTo(255);
    input(cv::Rect(60, 10, 10, 40)).setTo(255);
    cv::Mat expected = withoutHoleOutlines(ring);
    expected(cv::Rect(60, 10, 10, 40)).setTo(255);
    EXPECT_TRUE(samePixels(joined(2, input), expected));
}

TEST(ContourJoin, JoinsABlobWithEveryCloseNeighbour)
{
    cv::Mat input(40, 80, CV_8UC1, cv::Scalar(0));
    for (int x : {5, 25, 45}) {
        input(cv::Rect(x, 10, 15, 20)).setTo(255);
    }
    cv::Mat expected(40, 80, CV_8UC1, cv::Scalar(0));
    expected(cv::Rect(5, 10, 55, 20)).setTo(255);
    EXPECT_TRUE(samePixels(joined(6, input), expected));
}

TEST(ContourJoin, ConnectsTheFacingRunsOfTwoOutlines)
{
    ContourJoin join(6, cv::Size(1, 1));
    const std::vector<cv::Point> left = BinaryImage::outlineOf(box(cv::Rect(10, 10, 10, 20)));
    const std::vector<cv::Point> right = BinaryImage::outlineOf(box(cv::Rect(25, 10, 10, 20)));
    const std::vector<cv::Point> polygon = join.connectContoures(left, right, 6);
    ASSERT_EQ(polygon.size(), 4u);
    const cv::Rect bridge = cv::boundingRect(polygon);
    EXPECT_EQ(bridge, cv::Rect(19, 10, 7, 20));
    EXPECT_TRUE(join.connectContoures(left, right, 5).empty());

    // An L and a small blob in its inner corner: within reach of the boxes,
    // but no corner of the L lies near the blob.
    cv::Mat ell = box(cv::Rect(10, 10, 10, 40));
    ell(cv::Rect(10, 40, 40, 10)).setTo(255);
    const std::vector<cv::Point> corner = BinaryImage::outlineOf(box(cv::Rect(28, 30, 4, 4)));
    EXPECT_TRUE(join.connectContoures(BinaryImage::outlineOf(ell), corner, 6).empty());

    EXPECT_TRUE(join.connectContoures({}, right, 6).empty());
    EXPECT_TRUE(join.connectContoures(left, {}, 6).empty());
}

// When every point of the first outline faces the second, its first half is
// used; of the second only the first point each faced, widened to three.
TEST(ContourJoin, UsesTheFirstHalfOfAnOutlineThatFacesAllAlong)
{
    ContourJoin join(100, cv::Size(1, 1));
    const std::vector<cv::Point> first = BinaryImage::outlineOf(box(cv::Rect(10, 10, 10, 10)));
    const std::vector<cv::Point> second = BinaryImage::outlineOf(box(cv::Rect(12, 12, 10, 10)));
    std::vector<cv::Point> a;
    std::vector<cv::Point> b;
    cv::approxPolyDP(first, a, 2.0, true);
    cv::approxPolyDP(second, b, 2.0, true);
    ASSERT_EQ(a.size(), 4u);
    ASSERT_EQ(b.size(), 4u);
    const std::vector<cv::Point> expected = {a[0], a[1], a[2], b[0], b[1], b[2]};
    EXPECT_EQ(join.connectContoures(first, second, 100), expected);
}

class ContourJoinRefusals : public testing::TestWithParam<RefusedInput>
{
};

// Mended: images the contour search cannot take are refused before it
// throws.
TEST_P(ContourJoinRefusals, LeaveTheImageAsItWas)
{
    const RefusedInput r = GetParam();
    ContourJoin join(6, cv::Size(5, 5));
    ImgOpenCV image(r.pixels);
    join.calculate(r.null ? nullptr : &image);
    EXPECT_EQ(join.getStatus(), 1);
    EXPECT_EQ(join.getStatusMessage(), r.message);
    EXPECT_TRUE(samePixels(*image.getDataConst(), r.pixels));
}

INSTANTIATE_TEST_SUITE_P(
    ContourJoin, ContourJoinRefusals,
    testing::Values(RefusedInput{"Null", true, cv::Mat(), "11ContourJoin: input is NULL"},
                    RefusedInput{"Empty", false, cv::Mat(), "11ContourJoin: input has zero cols"},
                    RefusedInput{"Colour", false, cv::Mat(8, 8, CV_8UC3, cv::Scalar::all(255)),
                                "11ContourJoin: input has wrong type of image data(input has type=16 instedOf type = "
                                "0)"},
                    RefusedInput{"Wide", false, cv::Mat(8, 8, CV_16UC1, cv::Scalar(255)),
                                "11ContourJoin: input has wrong type of image data(input has type=2 instedOf type = "
                                "0)"}),
    NamedByTitle());

TEST(ContourJoin, IsCountedAndDoesNothingOnceFailed)
{
    CounterSnapshot counts;
    iUnaryOperation* operation = new ContourJoin(6, cv::Size(5, 5));
    EXPECT_EQ(counts.changes().value("ContourJoin"), 1);
    operation->calculate(nullptr);
    ImgOpenCV image(twoBlobs());
    operation->calculate(&image);
    EXPECT_TRUE(samePixels(*image.getDataConst(), twoBlobs()));
    EXPECT_EQ(operation->getUnit()->getStatusMessage(), "11ContourJoin: input is NULL");
    operation->getUnit()->reset();
    operation->calculate(&image);
    EXPECT_EQ(cv::countNonZero(*image.getDataConst()), 25 * 20);
    delete operation;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
