#include "carvanta/CoreModels/ContourUtils.h"
#include "lumivex/Utils/ContourFinder.h"
#include "samples/CounterSnapshot.h"
#include "support/BinaryImage.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <climits>
#include <ostream>

using BinaryImage::blank;
using BinaryImage::outlineOf;

namespace
{
using Contour = ContourUtils::Contour;
using Contours = ContourUtils::Contours;

// A horizontal dash as a two-point contour: box (x0, y, x1 - x0 + 1, 1).
Contour dash(int x0, int x1, int y)
{
    return {{x0, y}, {x1, y}};
}

// The four corners of a box, as a contour.
Contour box(int x, int y, int width, int height)
{
    return {{x, y}, {x, y + height - 1}, {x + width - 1, y + height - 1}, {x + width - 1, y}};
}

// A region under the parabola top(x) = peakRow + (x - peakColumn)^2 / spread
// (integer division) over columns left..right, down to row bottom.
cv::Mat parabolaShape(cv::Size size, int left, int right, int peakColumn, int peakRow, int spread, int bottom)
{
    cv::Mat image = blank(size.height, size.width);
    for (int x = left; x <= right; ++x) {
        const int top = peakRow + (x - peakColumn) * (x - peakColumn) / spread;
        image(cv::Range(top, bottom + 1), cv::Range(x, x + 1)).setTo(255);
    }
    return image;
}
}

TEST(ContourUtils, ExtremePointsDistancesAndBoxTops)
{
    ContourUtils utils;
    EXPECT_EQ(utils.vectorSize({0, 0}, {3, 4}), 5);
    EXPECT_EQ(utils.vectorSize({0, 0}, {1, 1}), 1);
    EXPECT_EQ(utils.vectorSize({7, 2}, {7, 2}), 0);

    EXPECT_EQ(utils.findMostLeft({{5, 1}, {2, 7}, {2, 9}}), cv::Point(2, 7));
    EXPECT_EQ(utils.findMostRight({{5, 1}, {5, 3}}), cv::Point(5, 3));
    EXPECT_EQ(utils.findMostRight({{9, 1}, {5, 3}}), cv::Point(9, 1));
    EXPECT_EQ(utils.findMostLeft({}), cv::Point(INT_MAX, -1));
    EXPECT_EQ(utils.findMostRight({}), cv::Point(INT_MIN, -1));

    EXPECT_EQ(utils.verticalDist(box(0, 3, 5, 5), box(40, 10, 2, 1)), 7);
    EXPECT_EQ(utils.verticalDist(box(40, 10, 2, 1), box(0, 3, 5, 5)), 7);
}

TEST(ContourUtils, EraseDownKeepsTheTopPixelOfEveryColumnInTheCallersImage)
{
    cv::Mat image = blank(20, 30);
    image(cv::Rect(5, 6, 20, 10)).setTo(255);
    // The black lines along row 0 and row 20 cover rows 0, 1 and 19.
    image.at<uchar>(1, 2) = 255;
    image.at<uchar>(2, 3) = 255;
    image.at<uchar>(19, 27) = 255;
    const cv::Mat shared = image;

    ContourUtils().eraseDown(image);

    cv::Mat expected = blank(20, 30);
    expected(cv::Rect(5, 6, 20, 1)).setTo(255);
    expected.at<uchar>(2, 3) = 255;
    EXPECT_EQ(cv::norm(shared, expected, cv::NORM_INF), 0);
}

namespace
{
// Two contours [candidate, searching]; findNearest searches for index 1.
struct NearestCase
{
    const char* title;
    Contour candidate;
    Contour searching;
    int maxDx;
    int maxDy;
    QStringList usedEnds;
    int expected;

    friend void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.title; }
};

class FindNearest : public testing::TestWithParam<NearestCase>
{
};
}

TEST_P(FindNearest, JoinsOnlyFacingFreeEndsWithinTheLimits)
{
    const NearestCase& c = GetParam();
    QMap<QString, bool> used;
    for (const QString& key : c.usedEnds) {
        used.insert(key, true);
    }
    EXPECT_EQ(ContourUtils().findNearest({c.candidate, c.searching}, 1, used, c.maxDx, c.maxDy), c.expected);
}

// dx is the right end of the left contour minus the left end of the right
// one: negative for a gap, positive for an overlap.
INSTANTIATE_TEST_SUITE_P(
    Limits, FindNearest,
    testing::Values(NearestCase{"gap of 4 columns, dx -5, limit 5", dash(0, 10, 8), dash(15, 40, 8), 5, 6, {}, 0},
                    NearestCase{"dx -5, limit 4", dash(0, 10, 8), dash(15, 40, 8), 4, 6, {}, -1},
                    NearestCase{"dx -5, no limit", dash(0, 10, 8), dash(15, 40, 8), -1, 6, {}, 0},
                    NearestCase{"overlap dx 11, wide limit", dash(0, 30, 8), dash(19, 50, 8), 300, 6, {}, -1},
                    NearestCase{"overlap dx 11, no limit", dash(0, 30, 8), dash(19, 50, 8), -1, 6, {}, 0},
                    NearestCase{"overlap dx 10, limit 10", dash(0, 30, 8), dash(20, 50, 8), 10, 6, {}, 0},
                    NearestCase{"searching on the left", dash(15, 40, 8), dash(0, 10, 8), 5, 6, {}, 0},
                    NearestCase{"dy 7, limit 6", dash(0, 10, 15), dash(15, 40, 8), 5, 6, {}, -1},
                    NearestCase{"dy 7, limit 7", dash(0, 10, 15), dash(15, 40, 8), 5, 7, {}, 0},
                    NearestCase{"dy 7, no limit", dash(0, 10, 15), dash(15, 40, 8), 5, -1, {}, 0},
                    NearestCase{"own left end used", dash(0, 10, 8), dash(15, 40, 8), 5, 6, {"1-1"}, -1},
                    NearestCase{"left neighbour's right end used", dash(0, 10, 8), dash(15, 40, 8), 5, 6, {"0-2"},
                                -1},
                    NearestCase{"own right end used, neighbour on the left", dash(0, 10, 8), dash(15, 40, 8), 5, 6,
                                {"1-2", "0-1"}, 0},
                    // A box starting in the same column counts as lying to the right.
                    NearestCase{"same start column, own left end used", dash(5, 30, 16), dash(5, 20, 10), -1, -1,
                                {"1-1"}, 0},
                    NearestCase{"same start column, own right end used", dash(5, 30, 16), dash(5, 20, 10), -1, -1,
                                {"1-2"}, -1}));

TEST(ContourUtils, FindNearestTakesTheNearestBoxMiddleAndTheHigherIndexOfEquals)
{
    ContourUtils utils;
    // Searching: box (100, 50, 50, 1), right middle (150, 50).
    const Contour searching = dash(100, 149, 50);
    // Box (150, 48, 10, 5): its middle row is 48 + cvRound(2.5) = 50, distance 0.
    const Contour evenMiddle = box(150, 48, 10, 5);
    // Box (151, 50, 10, 1): distance 1.
    const Contour oneAway = dash(151, 160, 50);
    EXPECT_EQ(utils.findNearest({evenMiddle, oneAway, searching}, 2, {}, -1, -1), 0);
    EXPECT_EQ(utils.findNearest({oneAway, evenMiddle, searching}, 2, {}, -1, -1), 1);
    // Equal distances: the higher index is met first and kept.
    EXPECT_EQ(utils.findNearest({oneAway, oneAway, searching}, 2, {}, -1, -1), 1);
}

TEST(ContourUtils, JoinHorizontalJoinsDashesInARowIntoOneOuterContour)
{
    cv::Mat image = blank(50, 200);
    for (int x : {10, 45, 80}) {
        image(cv::Rect(x, 20, 31, 3)).setTo(255);
    }
    const Contours dashes = ContourFinder().getAllContours(image.clone(), cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    ASSERT_EQ(dashes.size(), 3u);
    ContourUtils utils;
    const cv::Mat before = image.clone();

    // Gaps of 4 columns: dx = -5.
    const Contours joined = utils.joinHorizontal(image, dashes, 5, 6);
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(cv::boundingRect(joined[0]), cv::Rect(10, 20, 101, 3));
    EXPECT_EQ(utils.joinHorizontal(image, dashes, 4, 6).size(), 3u);
    // The image gives only its size and type.
    EXPECT_EQ(cv::norm(image, before, cv::NORM_INF), 0);

    EXPECT_TRUE(utils.joinHorizontal(image, {}, 5, 6).empty());
}

TEST(ContourUtils, JoinHorizontalNeverStartsAJoinFromANearlyFullWidthContour)
{
    ContourUtils utils;
    const cv::Mat image = blank(30, 100);
    // Two stacked lines 4 rows apart; cvRound(0.95 * 100) = 95 columns or
    // wider never look for a neighbour, and only such a line could be found.
    EXPECT_EQ(utils.joinHorizontal(image, {box(1, 14, 95, 1), box(1, 10, 95, 1)}, -1, 6).size(), 2u);
    EXPECT_EQ(utils.joinHorizontal(image, {box(1, 14, 94, 1), box(1, 10, 94, 1)}, -1, 6).size(), 1u);
}

TEST(ContourUtils, JoinHorizontalTreatsASameColumnNeighbourAsLyingToTheLeft)
{
    // The searching dash (index 1) runs over columns 5..20 of row 10, the
    // found one over 5..30 of row 16: the line goes from (30, 16) to (5, 10).
    const Contours joined =
        ContourUtils().joinHorizontal(blank(30, 40), {dash(5, 30, 16), dash(5, 20, 10)}, -1, -1);
    ASSERT_EQ(joined.size(), 1u);
    cv::Mat drawn = blank(30, 40);
    cv::drawContours(drawn, joined, -1, cv::Scalar(255), 1);
    EXPECT_GT(cv::countNonZero(drawn(cv::Range(13, 14), cv::Range(16, 20))), 0);
    EXPECT_EQ(cv::countNonZero(drawn(cv::Range(13, 14), cv::Range(10, 15))), 0);
}

TEST(ContourUtils, ThinFatContourIsABandAcrossTheMiddleOfTheSimplifiedBox)
{
    cv::Mat image = blank(40, 60);
    image(cv::Rect(10, 20, 40, 10)).setTo(255);
    ContourUtils utils;
    const Contour thin = utils.thinFatContour(outlineOf(image));
    EXPECT_EQ(thin, (Contour{{10, 24}, {10, 26}, {50, 26}, {50, 24}}));
    EXPECT_EQ(cv::boundingRect(thin), cv::Rect(10, 24, 41, 3));
    // Box height 5: the middle row is 100 + cvRound(2.5) = 102.
    EXPECT_EQ(utils.thinFatContour(box(0, 100, 30, 5))[0], cv::Point(0, 101));
    // The simplification would refuse an empty contour.
    EXPECT_TRUE(utils.thinFatContour({}).empty());
}

TEST(ContourUtils, MaxRealContourIsTheWidestPieceInsideTheAreaFirstOfEquals)
{
    cv::Mat image = blank(60, 200);
    image(cv::Rect(10, 10, 50, 3)).setTo(255);
    image(cv::Rect(20, 20, 50, 3)).setTo(255);
    image(cv::Rect(30, 30, 30, 3)).setTo(255);
    // Wider, but outside the area.
    image(cv::Rect(5, 45, 150, 3)).setTo(255);
    const cv::Mat before = image.clone();
    const Contour area = box(2, 2, 100, 35);
    ContourUtils utils;

    EXPECT_EQ(utils.getAllRealContours(image, area).size(), 3u);
    // The search lists the lower piece of width 50 first.
    EXPECT_EQ(cv::boundingRect(utils.getMaxRealContour(image, area)), cv::Rect(20, 20, 50, 3));
    EXPECT_EQ(cv::norm(image, before, cv::NORM_INF), 0);
}

TEST(ContourUtils, MaxRealContourOfAnAreaWithoutPiecesIsEmpty)
{
    cv::Mat image = blank(60, 200);
    image(cv::Rect(10, 10, 50, 3)).setTo(255);
    ContourUtils utils;
    EXPECT_TRUE(utils.getAllRealContours(image, box(100, 30, 50, 20)).empty());
    EXPECT_TRUE(utils.getMaxRealContour(image, box(100, 30, 50, 20)).empty());
    EXPECT_TRUE(utils.getMaxRealContour(image, {}).empty());
}

TEST(ContourUtils, MaxTopPointIsTheLowestTopEdgePointInsideTheInnerEightyPercent)
{
    // Columns 10..109 (width 100): the outer cvRound(10) columns go, leaving
    // 20..99. The top falls away from column 40; at 99 it lies at
    // 20 + 59^2 / 117 = 49, one row below column 98 (20 + 58^2 / 117 = 48).
    // Column 109, cut away, would be lower still (20 + 69^2 / 117 = 60).
    const cv::Mat shape = parabolaShape({130, 100}, 10, 109, 40, 20, 117, 90);
    ContourUtils utils;
    EXPECT_EQ(utils.getMaxTopPoint(outlineOf(shape), false), cv::Point(99, 49));
    EXPECT_EQ(utils.getMaxTopPoint(outlineOf(shape), true), cv::Point(99, 49));
}

TEST(ContourUtils, MaxTopPointJoinsTheBrokenPiecesOfASteepTopEdge)
{
    // Past column 70 the top falls by 2 rows or more per column, so its
    // pixels are single-column pieces: kept only because they are joined.
    // At 99: 20 + 59^2 / 60 = 78; at 98: 20 + 58^2 / 60 = 76.
    const cv::Mat shape = parabolaShape({130, 200}, 10, 109, 40, 20, 60, 150);
    EXPECT_EQ(ContourUtils().getMaxTopPoint(outlineOf(shape), false), cv::Point(99, 78));
}

TEST(ContourUtils, MaxTopPointOfAFlatTopNeedsKeepSingle)
{
    cv::Mat image = blank(60, 100);
    image(cv::Rect(10, 20, 60, 30)).setTo(255);
    ContourUtils utils;
    // The top edge is one row high: dropped as small unless it is kept single.
    EXPECT_EQ(utils.getMaxTopPoint(outlineOf(image), false), cv::Point(-1, -1));
    const cv::Point single = utils.getMaxTopPoint(outlineOf(image), true);
    EXPECT_EQ(single.y, 20);
    // The outer cvRound(6) columns on each side are cut away.
    EXPECT_GE(single.x, 16);
    EXPECT_LE(single.x, 63);
}

TEST(ContourUtils, MaxTopPointOfAnEmptyContourIsNotFound)
{
    EXPECT_EQ(ContourUtils().getMaxTopPoint({}, false), cv::Point(-1, -1));
    EXPECT_EQ(ContourUtils().getMaxTopPoint({}, true), cv::Point(-1, -1));
}

TEST(ContourUtils, IsCountedAndLeavesNothingBehind)
{
    CounterSnapshot snapshot;
    auto* utils = new ContourUtils;
    EXPECT_EQ(snapshot.changes().value("ContourUtils"), 1);
    EXPECT_EQ(utils->getMaxTopPoint(box(10, 10, 40, 20), false), cv::Point(-1, -1));
    delete utils;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
