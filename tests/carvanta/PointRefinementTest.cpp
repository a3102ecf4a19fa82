/*
 * Tests the units that correct points after a finder has run: one moves a point to the top edge of
 * its contour, one brings points into a common column, one rejects a point whose grey differs too
 * much from the brightest pixel around it. They work in place on records that hold a contour and a
 * point, and a negative coordinate means not found. The tests build such records with small
 * helpers, call the units directly and read the point back. The shapes are simple enough that the
 * expected coordinates can be worked out by hand.
 */
#include "carvanta/CoreModels/AlignPoints.h"
#include "carvanta/CoreModels/EnhancePoint.h"
#include "carvanta/CoreModels/EvaluatePoint.h"
#include "carvanta/CoreModels/FindPointData.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/CounterSnapshot.h"
#include "support/BinaryImage.h"
#include "support/LogCheck.h"
#include "support/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <memory>
#include <ostream>
#include <vector>

using BinaryImage::outlineOf;

namespace
{
using Contour = std::vector<cv::Point>;

// A record as a finder leaves it: the chosen contour and the point.
std::unique_ptr<FindPointData> record(const Contour& contour, cv::Point point)
{
    auto data = std::make_unique<FindPointData>();
    data->setContour(contour);
    data->setPoint(point);
    return data;
}

// No contour is set at all, which is a different state from a record given an empty contour; the
// tests use both.
std::unique_ptr<FindPointData> pointOnly(cv::Point point)
{
    auto data = std::make_unique<FindPointData>();
    data->setPoint(point);
    return data;
}

// One eight-bit channel, the only pixel type that the evaluation accepts.
ImgOpenCV greyImage(int rows, int cols, int grey = 0)
{
    return ImgOpenCV(cv::Mat(rows, cols, CV_8UC1, cv::Scalar(grey)));
}

// Columns 10..90; the top runs along row 40 to column 30, falls to row 60
// at column 50 and stays there.
const Contour step = {{10, 40}, {30, 40}, {50, 60}, {90, 60}, {90, 100}, {10, 100}};

// Columns 10..109 under top(x) = 20 + (x - 40)^2 / 117: the deepest point of
// the top edge without its outer tenth is (99, 49).
Contour dome()
{
    cv::Mat image = cv::Mat::zeros(100, 130, CV_8UC1);
    // Fills one column at a time from its top row down to row 90. The division drops the
    // remainder: at x = 99 it is 59 * 59 / 117 = 29, which puts the top at row 49, while x = 98
    // still gives row 48. Columns 100..109 go deeper but belong to the outer tenth.
    for (int x = 10; x <= 109; ++x) {
        image(cv::Range(20 + (x - 40) * (x - 40) / 117, 91), cv::Range(x, x + 1)).setTo(255);
    }
    return outlineOf(image);
}
}

TEST(EnhancePoint, MovesOnlyFoundPointsAndOnlyInModesTwoAndThree)
{
    ImgOpenCV image = greyImage(120, 120);
    EnhancePoint unit(false);
    for (int mode : {2, 3}) {
        // One negative coordinate is enough for a point to count as not found, and it must come
        // back exactly as it went in.
        for (cv::Point notFound : {cv::Point(-1, 5), cv::Point(5, -1), cv::Point(-1, -1)}) {
            auto data = record(step, notFound);
            unit.enhance(data.get(), &image, mode);
            EXPECT_EQ(data->getPoint(), notFound) << mode;
        }
    }
    for (int mode : {0, 1, 4, -2}) {
        auto data = record(step, {50, 80});
        unit.enhance(data.get(), &image, mode);
        EXPECT_EQ(data->getPoint(), cv::Point(50, 80)) << mode;
    }
    // Missing points and unknown modes are passed over without an error.
    EXPECT_EQ(unit.getStatus(), 0);
}

namespace
{
struct MoveCase
{
    const char* title;
    cv::Point start;
    cv::Point expected;

    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.title; }
};

class MoveUp : public testing::TestWithParam<MoveCase>
{
};
}

TEST_P(MoveUp, GoesToTheContoursUpperEdgeInTheSameColumn)
{
    const MoveCase& c = GetParam();
    ImgOpenCV image = greyImage(120, 120, 77);
    // A deep copy. A plain Mat copy would share its pixels with the image and compare equal
    // whatever the unit wrote.
    const cv::Mat before = image.getData()->clone();
    auto data = record(step, c.start);
    EnhancePoint(false).enhance(data.get(), &image, 2);
    EXPECT_EQ(data->getPoint(), c.expected);
    EXPECT_EQ(*data->getFirstData(), step);
    EXPECT_EQ(cv::norm(*image.getData(), before, cv::NORM_INF), 0);
}

// The start row does not matter: (70, 10) lies above the contour and moves down to row 60. Column
// 40 is halfway between the corners (30, 40) and (50, 60), hence row 50. The box starts at column
// 10 and is 81 wide, so its x + width is 91. Columns without a contour pixel leave the point as it
// is.
INSTANTIATE_TEST_SUITE_P(
    Columns, MoveUp,
    testing::Values(MoveCase{"below the low part", {50, 80}, {50, 60}},
                    MoveCase{"above the low part", {70, 10}, {70, 60}},
                    MoveCase{"below the high part", {20, 99}, {20, 40}},
                    MoveCase{"on the slope", {40, 90}, {40, 50}},
                    MoveCase{"left of the contour", {5, 80}, {5, 80}},
                    MoveCase{"right of the contour", {95, 80}, {95, 80}},
                    // x + width counts as inside, but that column holds no pixel.
                    MoveCase{"one column past the box", {91, 80}, {91, 80}}));

TEST(EnhancePoint, MoveUpStaysInsideTheImageWhenTheBoxEndsAtTheLastColumn)
{
    // Box (50, 5, 50, 26): x + width is 100, the image's column count.
    ImgOpenCV image = greyImage(40, 100);
    auto data = record({{50, 5}, {99, 5}, {99, 30}, {50, 30}}, {100, 20});
    // Column 100 still counts as inside the box but is past the image's last column, 99. Without a
    // limit at the image size, the search would read beyond the row.
    EnhancePoint(false).moveY(data.get(), &image);
    EXPECT_EQ(data->getPoint(), cv::Point(100, 20));
    // Column 99 is the last real one and still has to move, which pins the limit from the other
    // side.
    data->setPoint({99, 20});
    EnhancePoint(false).moveY(data.get(), &image);
    EXPECT_EQ(data->getPoint(), cv::Point(99, 5));
}

TEST(EnhancePoint, AContourlessRecordKeepsItsPointInBothModes)
{
    ImgOpenCV image = greyImage(120, 120);
    EnhancePoint unit(true);
    for (int mode : {2, 3}) {
        // A contour that was never set and one that is empty must both leave the point found, and
        // neither may turn it into (-1, -1).
        auto none = pointOnly({50, 80});
        unit.enhance(none.get(), &image, mode);
        EXPECT_EQ(none->getPoint(), cv::Point(50, 80)) << mode;
        auto empty = record({}, {50, 80});
        unit.enhance(empty.get(), &image, mode);
        EXPECT_EQ(empty->getPoint(), cv::Point(50, 80)) << mode;
    }
}

TEST(EnhancePoint, ModeThreeTakesTheDeepestTopEdgePointOfTheContour)
{
    ImgOpenCV image = greyImage(100, 130);
    const Contour shape = dome();
    // Mode 3 needs the start point only to be found, that is, without a negative coordinate. The
    // result comes from the contour alone, so even (500, 500), which lies outside the image, leads
    // to the same place.
    for (cv::Point start : {cv::Point(60, 20), cv::Point(0, 0), cv::Point(500, 500)}) {
        auto data = record(shape, start);
        EnhancePoint(false).enhance(data.get(), &image, 3);
        EXPECT_EQ(data->getPoint(), cv::Point(99, 49)) << start;
        EXPECT_EQ(*data->getFirstData(), shape);
    }
}

TEST(EnhancePoint, ModeThreeHandsItsFlagToTheTopEdgeSearch)
{
    // A flat top is one row high: kept only as a single contour.
    ImgOpenCV image = greyImage(60, 100);
    const Contour flat = {{10, 20}, {69, 20}, {69, 49}, {10, 49}};
    auto dropped = record(flat, {40, 30});
    EnhancePoint(false).enhance(dropped.get(), &image, 3);
    // When the search keeps nothing of the top edge, mode 3 turns a found point into a missing
    // one. Mode 2 instead leaves a point that it cannot move.
    EXPECT_EQ(dropped->getPoint(), cv::Point(-1, -1));
    auto kept = record(flat, {40, 30});
    EnhancePoint(true).enhance(kept.get(), &image, 3);
    // Only the row is pinned, since the columns of a flat top are equally deep.
    EXPECT_EQ(kept->getPoint().y, 20);
}

TEST(EnhancePoint, TheImageGivesOnlyItsSize)
{
    // Three channels are accepted here because no pixel value is used, while the evaluation
    // refuses the same type.
    ImgOpenCV colour(cv::Mat(120, 120, CV_8UC3, cv::Scalar(1, 2, 3)));
    auto data = record(step, {50, 80});
    EnhancePoint unit(false);
    unit.enhance(data.get(), &colour, 2);
    EXPECT_EQ(data->getPoint(), cv::Point(50, 60));
    EXPECT_EQ(unit.getStatus(), 0);
}

namespace
{
struct AlignCase
{
    const char* title;
    cv::Point skin;
    cv::Point fat;
    // When false, the unit gets a null pointer for the meat record.
    bool withMeat;
    cv::Point meat;
    cv::Point skinAfter;
    cv::Point fatAfter;

    friend void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.title; }
};

class AlignColumns : public testing::TestWithParam<AlignCase>
{
};
}

TEST_P(AlignColumns, MovesOnlyColumns)
{
    const AlignCase& c = GetParam();
    auto skin = pointOnly(c.skin);
    auto fat = pointOnly(c.fat);
    auto meat = pointOnly(c.meat);
    AlignPoints unit;
    unit.align(skin.get(), fat.get(), c.withMeat ? meat.get() : nullptr);
    EXPECT_EQ(skin->getPoint(), c.skinAfter);
    EXPECT_EQ(fat->getPoint(), c.fatAfter);
    // The meat point only lends its column and is never moved itself.
    EXPECT_EQ(meat->getPoint(), c.meat);
    EXPECT_EQ(unit.getStatus(), 0);
}

// The common column comes from the meat point if its x is found, otherwise from the fat point if
// its x is found; with neither, nothing moves. The row is not asked for: fat at {280, -1} still
// gives column 280. A missing point takes the column too but keeps its row, so skin {-1, -1}
// becomes {280, -1} and still counts as not found.
INSTANTIATE_TEST_SUITE_P(
    Points, AlignColumns,
    testing::Values(AlignCase{"meat found", {250, 40}, {280, 120}, true, {300, 200}, {300, 40}, {300, 120}},
                    AlignCase{"meat not found", {250, 40}, {280, 120}, true, {-1, -1}, {280, 40}, {280, 120}},
                    AlignCase{"meat with x -1 only", {250, 40}, {280, 120}, true, {-1, 7}, {280, 40}, {280, 120}},
                    AlignCase{"no meat", {250, 40}, {280, 120}, false, {-1, -1}, {280, 40}, {280, 120}},
                    AlignCase{"no fat, no meat", {250, 40}, {-1, -1}, false, {-1, -1}, {250, 40}, {-1, -1}},
                    AlignCase{"skin not found", {-1, -1}, {280, 120}, false, {-1, -1}, {280, -1}, {280, 120}},
                    AlignCase{"fat row not found", {250, 40}, {280, -1}, false, {-1, -1}, {280, 40}, {280, -1}},
                    AlignCase{"only meat found", {-1, -1}, {-1, -1}, true, {300, 200}, {300, -1}, {300, -1}}));

namespace
{
// A 300-column image of grey 100 with a contour box 120 wide: cvRound(0.35 *
// 300) - 120 < 0, so the box is not grown.
struct Evaluation
{
    ImgOpenCV image = greyImage(200, 300, 100);
    std::unique_ptr<FindPointData> point = record({{100, 50}, {219, 50}, {219, 69}, {100, 69}}, {150, 60});

    // The matrix is addressed by row first, so at(60, 150) is the point x = 150, y = 60. The box
    // covers columns 100..219 and rows 50..69, which puts the bright pixel at x = 200, y = 55
    // inside it.
    Evaluation(int pointGrey, int brightest)
    {
        cv::Mat& pixels = *image.getData();
        pixels.at<uchar>(60, 150) = static_cast<uchar>(pointGrey);
        pixels.at<uchar>(55, 200) = static_cast<uchar>(brightest);
        // Just outside the box: not looked at.
        pixels.at<uchar>(60, 99) = 255;
        // Row 70 is the first one below the box, as 50 + 20 = 70.
        pixels.at<uchar>(70, 150) = 255;
    }
};
}

TEST(EvaluatePoint, KeepsAPointWithinTenOfTheBrightestAndTracesTheDifference)
{
    RecordingLogSink log;
    // 210 - 200 is 10 and keeps the point, 211 - 200 is 11 and rejects it, so the limit itself
    // still passes.
    Evaluation keep(200, 210);
    EvaluatePoint unit;
    unit.evaluate(keep.point.get(), &keep.image);
    EXPECT_EQ(keep.point->getPoint(), cv::Point(150, 60));

    Evaluation reject(200, 211);
    unit.evaluate(reject.point.get(), &reject.image);
    EXPECT_EQ(reject.point->getPoint(), cv::Point(-1, -1));
    // A rejection overwrites the point but leaves the contour data in the record.
    EXPECT_EQ(reject.point->getAllData()->size(), 1u);

    const QList<LogRecord> traces = log.records();
    // Kept and rejected points both leave a trace. This has to be an assertion, since the entries
    // are indexed below.
    ASSERT_EQ(traces.size(), 2);
    LogCheck::expectRecord(traces[0], LogLevel::Trace, "CoreModels\\EvaluatePoint", "13EvaluatePoint", "evaluate",
                           38, "10");
    EXPECT_EQ(traces[1].text, "11");
    EXPECT_EQ(unit.getStatus(), 0);
}

TEST(EvaluatePoint, APointBrighterThanItsSurroundingsCountsByTheDifference)
{
    // The point lies below its contour's box, so the box's brightest pixel
    // (100) can be darker than the point.
    RecordingLogSink log;
    EvaluatePoint unit;
    // The difference counts without its sign: 110 against 100 keeps the point, 111 against 100
    // rejects it. A signed difference, brightest minus point, would be negative here and would
    // never reject.
    for (const auto& [grey, kept] : std::vector<std::pair<int, bool>>{{110, true}, {111, false}}) {
        Evaluation below(100, 100);
        below.point->setPoint({150, 90});
        below.image.getData()->at<uchar>(90, 150) = static_cast<uchar>(grey);
        unit.evaluate(below.point.get(), &below.image);
        EXPECT_EQ(below.point->getPoint(), kept ? cv::Point(150, 90) : cv::Point(-1, -1)) << grey;
    }
    ASSERT_EQ(log.records().size(), 2);
    EXPECT_EQ(log.records()[0].text, "10");
    EXPECT_EQ(log.records()[1].text, "11");
}

TEST(EvaluatePoint, NarrowBoxesGrowByAQuarterOfTheirShortfall)
{
    // Box (100, 50, 65, 20) in 300 columns: a = 105 - 65 = 40, so
    // cvRound(10) dilations grow it by 10 pixels on every side.
    EvaluatePoint unit;
    // The box covers columns 100..164 and rows 50..69, so the grown one covers 90..174 and 40..79.
    // The pairs put a bright pixel just inside and just outside each border; outside, only the
    // background of 100 is found.
    for (const auto& [pixel, expected] : std::vector<std::pair<cv::Point, int>>{
             {{90, 60}, 250}, {{89, 60}, 100}, {{174, 60}, 250}, {{175, 60}, 100}, {{130, 40}, 250},
             {{130, 39}, 100}, {{130, 79}, 250}, {{130, 80}, 100}}) {
        // A new image for each pair, since a bright pixel from an earlier one could still lie
        // inside the box.
        ImgOpenCV image = greyImage(200, 300, 100);
        image.getData()->at<uchar>(pixel) = 250;
        auto data = record({{100, 50}, {164, 50}, {164, 69}, {100, 69}}, {130, 60});
        EXPECT_EQ(unit.getMaxPixel(data.get(), &image), expected) << pixel;
    }
}

TEST(EvaluatePoint, LeavesPointsItCannotJudgeUnchangedAndUntraced)
{
    RecordingLogSink log;
    EvaluatePoint unit;
    // A black point against a white pixel would be rejected if it were judged, so an unchanged
    // point shows that the judgement was skipped.
    Evaluation notFound(0, 255);
    notFound.point->setPoint({-1, 60});
    unit.evaluate(notFound.point.get(), &notFound.image);
    EXPECT_EQ(notFound.point->getPoint(), cv::Point(-1, 60));

    // Past the last column or row: no pixel to read.
    for (cv::Point outside : {cv::Point(300, 60), cv::Point(150, 200), cv::Point(-3, 60)}) {
        // The image has columns 0..299 and rows 0..199, so 300 and 200 are the first values out of
        // range. The -3 shows that negative coordinates other than -1 are covered too.
        Evaluation border(0, 255);
        border.point->setPoint(outside);
        unit.evaluate(border.point.get(), &border.image);
        EXPECT_EQ(border.point->getPoint(), outside);
    }

    ImgOpenCV image = greyImage(200, 300, 100);
    auto none = pointOnly({150, 60});
    unit.evaluate(none.get(), &image);
    EXPECT_EQ(none->getPoint(), cv::Point(150, 60));
    auto empty = record({}, {150, 60});
    unit.evaluate(empty.get(), &image);
    EXPECT_EQ(empty->getPoint(), cv::Point(150, 60));

    // The empty log tells a skipped point from one that was judged and kept, which would have
    // traced its difference.
    EXPECT_TRUE(log.records().isEmpty());
    EXPECT_EQ(unit.getStatus(), 0);
}

TEST(EvaluatePoint, RefusesImagesThatAreNotOneEightBitChannel)
{
    RecordingLogSink log;
    EvaluatePoint unit;
    ImgOpenCV colour(cv::Mat(200, 300, CV_8UC3, cv::Scalar(100, 100, 100)));
    auto data = record({{100, 50}, {219, 50}, {219, 69}, {100, 69}}, {150, 60});
    unit.evaluate(data.get(), &colour);
    EXPECT_EQ(data->getPoint(), cv::Point(150, 60));
    EXPECT_EQ(unit.getStatus(), 1);
    // In OpenCV, 16 is the value of CV_8UC3 and 0 that of CV_8UC1.
    EXPECT_EQ(unit.getStatusMessage(), "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING): image has wrong type of "
                                       "image data(image has type=16 instedOf type = 0)");
    // Eight-bit pixels lie in 0..255, so -1 cannot be mistaken for a brightness.
    EXPECT_EQ(unit.getMaxPixel(data.get(), &colour), -1);
    EXPECT_TRUE(log.records().isEmpty());
}

TEST(PointRefinement, UnitsAreCountedAndLeaveNothingBehind)
{
    // Taken before the units exist, so the counts below are differences from this point and other
    // live objects do not matter.
    CounterSnapshot snapshot;
    auto* enhance = new EnhancePoint(false);
    auto* align = new AlignPoints;
    auto* evaluate = new EvaluatePoint;
    EXPECT_EQ(snapshot.changes().value("EnhancePoint"), 1);
    EXPECT_EQ(snapshot.changes().value("AlignPoints"), 1);
    EXPECT_EQ(snapshot.changes().value("EvaluatePoint"), 1);
    enhance->setStatusMessage(1, "x");
    EXPECT_EQ(enhance->getStatusMessage(), "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING): x");
    delete enhance;
    delete align;
    delete evaluate;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
