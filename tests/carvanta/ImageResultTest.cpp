/*
 * Checks the two steps that fill an ImageOutput. CreateImageOutput picks the path by image number,
 * shifts found points into the full image by adding an offset, and gives them confidence 100, or 0
 * if not found. CompueSuccessRate then sets the second and third confidence by how far the
 * threshold and scale were lowered, so it has to run on an output already filled. Neither reports
 * through the unit status; a wrong image number goes to the log instead.
 */
#include "carvanta/CoreModels/CompueSuccessRate.h"
#include "carvanta/CoreModels/CreateImageOutput.h"
#include "carvanta/CoreModels/ImageOutput.h"
#include "carvanta/CoreModels/RecognitionInput.h"
#include "samples/CounterSnapshot.h"
#include "support/LogCheck.h"
#include "support/PointCheck.h"
#include "support/RecordingLogSink.h"

#include <gtest/gtest.h>

using PointCheck::expectPoint;

namespace
{
RecognitionInput twoFiles()
{
    RecognitionInput input;
    input.setPath1("C:/images/first.bmp");
    input.setPath2("C:/images/second.bmp");
    return input;
}

// Compared word for word with the logged message, so a change to one has to be made in the other.
const QString mismatchText = "CreateImageOutput::fillOutput(RecognitionInput *inputData, int imgNum, cv::Point skin, "
                             "cv::Point fat, cv::Point meat): imgNum mismatch.";
}

TEST(CreateImageOutput, MovesFoundPointsIntoTheFullImage)
{
    RecognitionInput input = twoFiles();
    CreateImageOutput unit;
    RecordingLogSink log;
    // The third argument is the offset: 168 + 100 = 268 and 92 + 50 = 142 for the first point. The
    // last point is -1 in both coordinates and gets no offset; otherwise it would turn into (167,
    // 91) and look found.
    ImageOutput* out = unit.fillOutput(&input, 1, {168, 92}, {100, 50}, {120, 80}, {-1, -1});
    EXPECT_EQ(out->getPath(), "C:/images/first.bmp");
    expectPoint(out->getPoint1(), 268.0, 142.0, 100);
    expectPoint(out->getPoint2(), 288.0, 172.0, 100);
    expectPoint(out->getPoint3(), -1.0, -1.0, 0);
    EXPECT_TRUE(log.records().isEmpty());
}

struct MissingCase
{
    cv::Point point;
    double x;
    double y;
    int confidence;

    friend void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.point.x << "_" << c.point.y; }
};

class CreateImageOutputPoints : public testing::TestWithParam<MissingCase>
{
};

// A -1 in either coordinate means not found: kept as given, confidence 0.
TEST_P(CreateImageOutputPoints, KeepPointsNotFoundAsGiven)
{
    const MissingCase c = GetParam();
    RecognitionInput input = twoFiles();
    CreateImageOutput unit;
    ImageOutput* out = unit.fillOutput(&input, 2, {10, 20}, c.point, c.point, c.point);
    EXPECT_EQ(out->getPath(), "C:/images/second.bmp");
    expectPoint(out->getPoint1(), c.x, c.y, c.confidence);
    expectPoint(out->getPoint2(), c.x, c.y, c.confidence);
    expectPoint(out->getPoint3(), c.x, c.y, c.confidence);
}

// Only exactly -1 marks a missing point. (-2, -5) is shifted like a found one to (8, 15) with
// confidence 100, while (150, -1) keeps its 150 rather than becoming 160.
INSTANTIATE_TEST_SUITE_P(CreateImageOutput, CreateImageOutputPoints,
                         testing::Values(MissingCase{{150, -1}, 150.0, -1.0, 0}, MissingCase{{-1, 7}, -1.0, 7.0, 0},
                                         MissingCase{{-1, -1}, -1.0, -1.0, 0}, MissingCase{{0, 0}, 10.0, 20.0, 100},
                                         MissingCase{{-2, -5}, 8.0, 15.0, 100}));

TEST(CreateImageOutput, AnyOtherImageNumberIsLoggedAndReadAsTheSecond)
{
    RecognitionInput input = twoFiles();
    for (int imgNum : {0, 3, -1}) {
        CreateImageOutput unit;
        RecordingLogSink log;
        ImageOutput* out = unit.fillOutput(&input, imgNum, {1, 2}, {3, 4}, {-1, -1}, {5, 6});
        // first() below needs a filled list, so a wrong count has to stop the test here.
        ASSERT_EQ(log.records().size(), 1) << imgNum;
        LogCheck::expectRecord(log.records().first(), LogLevel::Warning, "CoreModels\\CreateImageOutput",
                               "17CreateImageOutput", "fillOutput", 41, mismatchText);
        EXPECT_EQ(out->getPath(), "C:/images/second.bmp");
        expectPoint(out->getPoint1(), 4.0, 6.0, 100);
        expectPoint(out->getPoint2(), -1.0, -1.0, 0);
        expectPoint(out->getPoint3(), 6.0, 8.0, 100);
    }
}

TEST(CreateImageOutput, RefillsOneResultAndLeavesItsOverlayFields)
{
    RecognitionInput input = twoFiles();
    CreateImageOutput unit;
    ImageOutput* first = unit.fillOutput(&input, 1, {0, 0}, {1, 1}, {2, 2}, {3, 3});
    EXPECT_EQ(first->getId(), -1);
    EXPECT_EQ(first->getWeight(), -1);
    EXPECT_EQ(first->getStatusCode(), Carvanta::Status::StatusOk);
    // fillOutput leaves these three values alone. They outlive the refill, so whoever reuses the
    // unit for another image has to set them anew.
    first->setId(42);
    first->setWeight(1200);
    first->setStatusCode(Carvanta::Status::StatusWeightMissing);

    ImageOutput* second = unit.fillOutput(&input, 2, {5, 5}, {-1, -1}, {7, 8}, {-1, 0});
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->getPath(), "C:/images/second.bmp");
    expectPoint(second->getPoint1(), -1.0, -1.0, 0);
    expectPoint(second->getPoint2(), 12.0, 13.0, 100);
    expectPoint(second->getPoint3(), -1.0, 0.0, 0);
    EXPECT_EQ(second->getId(), 42);
    EXPECT_EQ(second->getWeight(), 1200);
    EXPECT_EQ(second->getStatusCode(), Carvanta::Status::StatusWeightMissing);
}

struct RateCase
{
    const char* title;
    int firstThreshold;
    int threshold;
    int firstScale;
    int scale;
    int fatConfidence;
    int meatConfidence;

    friend void PrintTo(const RateCase& c, std::ostream* os) { *os << c.title; }
};

class SuccessRates : public testing::TestWithParam<RateCase>
{
};

TEST_P(SuccessRates, FollowHowFarTheThresholdAndScaleWereLowered)
{
    const RateCase c = GetParam();
    ImageOutput output;
    output.setPoint1({11.0, 12.0, 100});
    output.setPoint2({21.0, 22.0, 100});
    output.setPoint3({31.0, 32.0, 100});
    CompueSuccessRate().compute(&output, c.firstThreshold, c.threshold, c.firstScale, c.scale);
    expectPoint(output.getPoint1(), 11.0, 12.0, 100);
    expectPoint(output.getPoint2(), 21.0, 22.0, c.fatConfidence);
    expectPoint(output.getPoint3(), 31.0, 32.0, c.meatConfidence);
}

// The fat confidence is 100 minus 5 for each step of threshold: 34 to 30 gives 100 - 4 * 5 = 80.
// The meat confidence is 100 minus the drop in scale: 100 to 90 gives 90. Nothing is clamped, so a
// drop of 30 steps gives -50, and a threshold raised by 4 gives 120.
INSTANTIATE_TEST_SUITE_P(CompueSuccessRate, SuccessRates,
                         testing::Values(RateCase{"LoweredTwice", 34, 30, 100, 90, 80, 90},
                                         RateCase{"NotLowered", 30, 30, 100, 100, 100, 100},
                                         RateCase{"NoMeatValues", 34, 34, 0, 0, 100, 100},
                                         RateCase{"FarBelowZero", 50, 20, 100, -50, -50, -50},
                                         RateCase{"AboveHundred", 30, 34, 90, 100, 120, 110}));

TEST(CompueSuccessRate, LeavesPointsNotFound)
{
    ImageOutput output;
    output.setPoint1({-1.0, -1.0, 0});
    output.setPoint2({-1.0, -1.0, 0});
    output.setPoint3({40.0, -1.0, 0});
    // For found points these values would give 80 and 90. A single -1 is enough to be skipped, as
    // the third point shows with x = 40.
    CompueSuccessRate().compute(&output, 34, 30, 100, 90);
    expectPoint(output.getPoint1(), -1.0, -1.0, 0);
    expectPoint(output.getPoint2(), -1.0, -1.0, 0);
    expectPoint(output.getPoint3(), 40.0, -1.0, 0);
}

TEST(ImageResult, UnitsAreCountedAndNeverSetAStatus)
{
    CounterSnapshot counts;
    RecordingLogSink log;
    auto* create = new CreateImageOutput;
    auto* rate = new CompueSuccessRate;
    EXPECT_EQ(counts.changes().value("CreateImageOutput"), 1);
    EXPECT_EQ(counts.changes().value("CompueSuccessRate"), 1);
    RecognitionInput input = twoFiles();
    // fillOutput returns a pointer to a result that the unit keeps, so create has to live until
    // compute is done.
    rate->compute(create->fillOutput(&input, 1, {1, 1}, {1, 1}, {1, 1}, {1, 1}), 1, 2, 3, 4);
    // Both are deleted through Unit, which relies on a virtual destructor there; the counts then
    // have to return to their start.
    for (Unit* unit : {static_cast<Unit*>(create), static_cast<Unit*>(rate)}) {
        EXPECT_EQ(unit->getStatus(), 0);
        unit->setStatusMessage(1, "probe");
        EXPECT_EQ(unit->getStatusMessage(), "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING): probe");
        delete unit;
    }
    EXPECT_TRUE(log.problems().isEmpty());
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
