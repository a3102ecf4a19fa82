/*
 * Checks JoinEdge, which closes small gaps between edge lines directly in the image it is given.
 * Of the strips that a closing of the picture would add, it fills in only those more than ten
 * pixels wide, so lines running close together merge while a small break within one line stays.
 * Existing edge pixels are kept. Input it cannot join is reported through the status and not
 * thrown.
 */
#include "carvanta/CoreModels/JoinEdge.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/CounterSnapshot.h"
#include "support/PixelCompare.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <vector>

using PixelCompare::samePixels;

namespace
{
struct Line
{
    int row;
    int firstCol;
    int lastCol;
};

cv::Mat drawLines(const std::vector<Line>& lines)
{
    cv::Mat m(40, 80, CV_8UC1, cv::Scalar(0));
    for (const Line& l : lines) {
        // lastCol is inclusive while colRange excludes its end, hence the + 1: 20 to 29 covers ten
        // columns.
        m.row(l.row).colRange(l.firstCol, l.lastCol + 1).setTo(255);
    }
    return m;
}

cv::Mat joined(const cv::Mat& input)
{
    ImgOpenCV image(input);
    JoinEdge unit;
    unit.calculate(&image);
    EXPECT_EQ(unit.getStatus(), 0);
    // The returned cv::Mat shares the pixels by reference count, so they survive the end of image.
    return *image.getData();
}
}

struct JoinCase
{
    const char* title;
    std::vector<Line> edges;
    std::vector<Line> added;

    friend void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.title; }
};

class JoinEdgeCases : public testing::TestWithParam<JoinCase>
{
};

TEST_P(JoinEdgeCases, FillOnlyTheStripsWiderThanTenPixels)
{
    const JoinCase c = GetParam();
    std::vector<Line> all = c.edges;
    all.insert(all.end(), c.added.begin(), c.added.end());
    EXPECT_TRUE(samePixels(joined(drawLines(c.edges)), drawLines(all)));
}

// Gaps of one or two rows are bridged, three are too many. The one-pixel break would give a strip
// a single column wide, so it stays open. In the last case the lines run side by side over columns
// 25..40 only, 16 of them, and just that stretch is filled.
INSTANTIATE_TEST_SUITE_P(
    JoinEdge, JoinEdgeCases,
    testing::Values(JoinCase{"Blank", {}, {}}, JoinCase{"OneLine", {{10, 5, 60}}, {}},
                    JoinCase{"OneEmptyRow", {{10, 20, 49}, {12, 20, 49}}, {{11, 20, 49}}},
                    JoinCase{"TwoEmptyRows", {{10, 20, 49}, {13, 20, 49}}, {{11, 20, 49}, {12, 20, 49}}},
                    JoinCase{"ThreeEmptyRows", {{10, 20, 49}, {14, 20, 49}}, {}},
                    JoinCase{"ABreakOfOnePixel", {{10, 5, 29}, {10, 31, 60}}, {}},
                    JoinCase{"TenColumnsSideBySide", {{10, 20, 29}, {12, 20, 29}}, {}},
                    JoinCase{"ElevenColumnsSideBySide", {{10, 20, 30}, {12, 20, 30}}, {{11, 20, 30}}},
                    JoinCase{"OverlapOnly", {{10, 5, 40}, {12, 25, 70}}, {{11, 25, 40}}}));

TEST(JoinEdge, AKeptStripIsFilledWithItsHoles)
{
    // Two outlines one pixel apart: the closing adds the ring between them,
    // and the filled ring covers the inner outline and everything inside it.
    cv::Mat input(40, 80, CV_8UC1, cv::Scalar(0));
    // The gap between the outlines runs over columns 11..49, 39 wide and so past the limit of ten.
    cv::rectangle(input, cv::Rect(10, 5, 41, 31), cv::Scalar(255));
    cv::rectangle(input, cv::Rect(12, 7, 37, 27), cv::Scalar(255));
    cv::Mat expected(40, 80, CV_8UC1, cv::Scalar(0));
    expected(cv::Rect(10, 5, 41, 31)).setTo(255);
    EXPECT_TRUE(samePixels(joined(input), expected));
}

TEST(JoinEdge, NeverClearsAnEdgePixel)
{
    // The fixed seed repeats the same shapes on each run, so a failing round can be found again.
    cv::RNG rng(108);
    for (int round = 0; round < 30; ++round) {
        cv::Mat shapes(60, 90, CV_8UC1, cv::Scalar(0));
        for (int i = 0; i < 6; ++i) {
            cv::ellipse(shapes, cv::Point(rng.uniform(0, 90), rng.uniform(0, 60)),
                        cv::Size(rng.uniform(3, 30), rng.uniform(1, 6)), rng.uniform(0, 180), 0, 360,
                        cv::Scalar(rng.uniform(60, 256)), -1);
        }
        cv::Mat edges;
        cv::Canny(shapes, edges, 20, 60);
        const cv::Mat result = joined(edges);
        // edges & ~result leaves the edge pixels that the result has lost.
        ASSERT_EQ(cv::countNonZero(edges & ~result), 0);
        ASSERT_EQ(cv::countNonZero((result != 0) & (result != 255)), 0);
    }
}

TEST(JoinEdge, BinaryCloseFillsSmallGapsOfACopy)
{
    JoinEdge unit;
    const cv::Mat broken = drawLines({{10, 5, 29}, {10, 31, 60}});
    const cv::Mat original = broken.clone();
    const cv::Mat closed = unit.binaryClose(broken);
    // The closing on its own bridges column 30; it is calculate that leaves out so narrow a strip.
    EXPECT_TRUE(samePixels(closed, drawLines({{10, 5, 60}})));
    EXPECT_TRUE(samePixels(broken, original));
}

TEST(JoinEdge, KeepsTheImagesObjectAndName)
{
    ImgOpenCV image(drawLines({{10, 20, 49}, {12, 20, 49}}));
    image.setName("edges");
    cv::Mat* matrix = image.getData();
    JoinEdge unit;
    unit.calculate(&image);
    // The image keeps its cv::Mat object, so a pointer fetched before the call still leads to the
    // joined edges.
    EXPECT_EQ(image.getData(), matrix);
    EXPECT_EQ(image.getName(), "edges");
    EXPECT_EQ(cv::countNonZero(image.getData()->row(11)), 30);
}

// The unit has no checks of its own; what it cannot join is left alone and
// reported, never thrown.
TEST(JoinEdge, LeavesWhatItCannotJoin)
{
    JoinEdge unit;
    EXPECT_NO_THROW(unit.calculate(nullptr));
    EXPECT_EQ(unit.getStatusMessage(), "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING): image is NULL");
    // Cleared so that the next message can come from the empty image alone.
    unit.reset();
    ImgOpenCV empty;
    EXPECT_NO_THROW(unit.calculate(&empty));
    EXPECT_EQ(unit.getStatusMessage(), "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING): image has zero cols");
    EXPECT_TRUE(empty.getData()->empty());

    // It joins whatever its status.
    ImgOpenCV image(drawLines({{10, 20, 49}, {12, 20, 49}}));
    unit.calculate(&image);
    EXPECT_EQ(cv::countNonZero(image.getData()->row(11)), 30);
}

TEST(JoinEdge, IsCountedAndDeletedThroughItsInterface)
{
    CounterSnapshot counts;
    iUnaryOperation* operation = new JoinEdge;
    EXPECT_EQ(counts.changes().value("JoinEdge"), 1);
    // The cast goes through JoinEdge to reach its Unit base, the address that getUnit has to
    // return.
    EXPECT_EQ(operation->getUnit(), static_cast<Unit*>(static_cast<JoinEdge*>(operation)));
    EXPECT_EQ(operation->getUnit()->getStatus(), 0);
    delete operation;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
