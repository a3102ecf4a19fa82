/*
 * Checks two pipeline steps that trade values through a string-keyed Result: one builds an
 * ImageOutput record from found points, the other rewrites the confidences in such a record.
 * OutputValues holds the inputs and publishes their addresses, so each test resets it, publishes
 * it, runs a step through WrapperBase::runStep and reads "OutputPoints" back. The contract suite
 * covers both steps, each with and without its optional keys. The parameterized suites then pin
 * the computed numbers, and two single tests cover an unexpected image number and repeated runs.
 */
#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/ImageOutput.h"
#include "carvanta/CoreModels/RecognitionInput.h"
#include "carvanta/Wrappers/CompueSuccessRateWrapper.h"
#include "carvanta/Wrappers/CreateImageOutputWrapper.h"
#include "stagewell/Base/Result.h"
#include "support/ContractValues.h"
#include "support/NamedByTitle.h"
#include "support/PointCheck.h"
#include "support/RecordingLogSink.h"
#include "support/StepContract.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using PointCheck::expectPoint;

namespace
{
// Everything the output steps read, as the pipeline publishes it. The
// record is filled so that a refused run that wrote into it would show.
struct OutputValues
{
    RecognitionInput input;
    int imgNum = 1;
    // Added to the points that were found. reset() does not touch it, so it keeps this value: a
    // skin point of (150, 3) comes out as (150 + 168, 3 + 92) = (318, 95).
    cv::Point offset{168, 92};
    FindPointData skin;
    FindPointData fat;
    FindPointData meat;
    ImageOutput output;
    int firstThresh = 34;
    int thresh = 30;
    int firstScale = 100;
    int scale = 90;

    // Must run before publish(): the paths, the three points and the record get their test values
    // only here, not from initializers.
    void reset()
    {
        input.setPath1("/images/first.bmp");
        input.setPath2("/images/second.bmp");
        imgNum = 1;
        skin.setPoint({150, 3});
        fat.setPoint({150, 60});
        meat.setPoint({100, 200});
        output.setPath("earlier");
        output.setPoint1({1.0, 2.0, 100});
        output.setPoint2({3.0, 4.0, 100});
        output.setPoint3({5.0, 6.0, 100});
        firstThresh = 34;
        thresh = 30;
        firstScale = 100;
        scale = 90;
    }

    // Stores addresses, not copies. The object therefore has to outlive every run on the Result,
    // and a member changed after publishing is seen by the next run without publishing again.
    void publish(Result& result)
    {
        result.setToMap("RecIn", &input);
        result.setToMap("ImgNum", &imgNum);
        result.setToMap("SubPointTopLeft", &offset);
        result.setToMap("SkinPoint", &skin);
        result.setToMap("FatPoint", &fat);
        result.setToMap("MeatPoint", &meat);
        result.setToMap("OutputPoints", &output);
        result.setToMap("CannyThreshSkinFatFirst", &firstThresh);
        result.setToMap("CannyThreshSkinFat", &thresh);
        result.setToMap("MeatScaleFirst", &firstScale);
        result.setToMap("MeatScale", &scale);
    }
};

using Fresh = ContractValues<OutputValues>;

// Compares the shared record with what reset() wrote. Each coordinate differs from the others, so
// swapped points or axes would show as well as overwritten ones.
void expectFresh()
{
    ImageOutput& out = Fresh::values().output;
    EXPECT_EQ(out.getPath(), "earlier");
    expectPoint(out.getPoint1(), 1.0, 2.0, 100);
    expectPoint(out.getPoint2(), 3.0, 4.0, 100);
    expectPoint(out.getPoint3(), 5.0, 6.0, 100);
}

// Six keys, no meat key: a step built this way leaves the third point at (-1, -1) with confidence
// 0. The caller owns the returned step.
CreateImageOutputWrapper* firstImageOutput()
{
    return new CreateImageOutputWrapper("RecIn", "ImgNum", "SubPointTopLeft", "SkinPoint", "FatPoint",
                                        "OutputPoints");
}

// The seven-key form, with the meat key placed just before the output key. The caller owns the
// returned step.
CreateImageOutputWrapper* secondImageOutput()
{
    return new CreateImageOutputWrapper("RecIn", "ImgNum", "SubPointTopLeft", "SkinPoint", "FatPoint", "MeatPoint",
                                        "OutputPoints");
}
}

// Both steps appear in each of their forms, and the key lists follow the constructor arguments.
// For the rate step "OutputPoints" stands in both lists, because it changes the record it reads.
STEP_CONTRACT_TESTS(
    OutputStepContract,
    StepContract{"CreateWithoutMeat", "CreateImageOutputWrapper", "CreateImageOutputWrapper", "CreateImageOutput",
                 {"RecIn", "ImgNum", "SubPointTopLeft", "SkinPoint", "FatPoint"}, {"OutputPoints"},
                 firstImageOutput, Fresh::publishFresh, expectFresh},
    StepContract{"CreateWithMeat", "CreateImageOutputWrapper", "CreateImageOutputWrapper", "CreateImageOutput",
                 {"RecIn", "ImgNum", "SubPointTopLeft", "SkinPoint", "FatPoint", "MeatPoint"}, {"OutputPoints"},
                 secondImageOutput, Fresh::publishFresh, expectFresh},
    StepContract{"RateWithScales", "CompueSuccessRateWrapper", "CompueSuccessRateWrapper", "CompueSuccessRate",
                 {"OutputPoints", "CannyThreshSkinFatFirst", "CannyThreshSkinFat", "MeatScaleFirst", "MeatScale"},
                 {"OutputPoints"},
                 [] {
                     return new CompueSuccessRateWrapper("OutputPoints", "CannyThreshSkinFatFirst",
                                                         "CannyThreshSkinFat", "MeatScaleFirst", "MeatScale");
                 },
                 Fresh::publishFresh, expectFresh},
    StepContract{"RateWithoutScales", "CompueSuccessRateWrapper", "CompueSuccessRateWrapper", "CompueSuccessRate",
                 {"OutputPoints", "CannyThreshSkinFatFirst", "CannyThreshSkinFat"}, {"OutputPoints"},
                 [] {
                     // Empty scale keys switch the meat scales off, which is why this contract
                     // names only three inputs.
                     return new CompueSuccessRateWrapper("OutputPoints", "CannyThreshSkinFatFirst",
                                                         "CannyThreshSkinFat", "", "");
                 },
                 Fresh::publishFresh, expectFresh});

namespace
{
// One run of the image output step: the inputs, then the expected points and path. meatKey picks
// the constructor, while meatPublished controls the Result, so a step without the key can be run
// with the meat point present or absent.
struct FillCase
{
    const char* title;
    int imgNum;
    bool meatKey;
    // Whether "MeatPoint" is in the Result at all.
    bool meatPublished;
    cv::Point skin;
    cv::Point fat;
    cv::Point meat;
    RecognizedPoint point1;
    RecognizedPoint point2;
    RecognizedPoint point3;
    const char* path;

    friend void PrintTo(const FillCase& c, std::ostream* os) { *os << c.title; }
};

class CreateImageOutputWrapperFills : public testing::TestWithParam<FillCase>
{
};
}

TEST_P(CreateImageOutputWrapperFills, PointsMovedIntoTheWholeImage)
{
    const FillCase& c = GetParam();
    OutputValues v;
    v.reset();
    v.imgNum = c.imgNum;
    v.skin.setPoint(c.skin);
    v.fat.setPoint(c.fat);
    v.meat.setPoint(c.meat);
    Result result;
    v.publish(result);
    // With the published record gone, whatever is found under this key after the run was put there
    // by the step.
    result.deleteFromMap("OutputPoints");
    if (!c.meatPublished) {
        result.deleteFromMap("MeatPoint");
    }
    const std::unique_ptr<CreateImageOutputWrapper> step(c.meatKey ? secondImageOutput() : firstImageOutput());
    WrapperBase::runStep(step.get(), &result);

    EXPECT_EQ(result.getStatusFlag(), 0);
    EXPECT_EQ(result.getStatusMsg(), "");
    auto* out = static_cast<ImageOutput*>(result.getFromMap("OutputPoints"));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getPath(), c.path);
    expectPoint(out->getPoint1(), c.point1.x, c.point1.y, c.point1.confidence);
    expectPoint(out->getPoint2(), c.point2.x, c.point2.y, c.point2.confidence);
    expectPoint(out->getPoint3(), c.point3.x, c.point3.y, c.point3.confidence);
    // The step has no input for id, weight or status, so the record has to show -1, -1 and 1 here.
    EXPECT_EQ(out->getId(), -1);
    EXPECT_EQ(out->getWeight(), -1);
    EXPECT_EQ(out->getStatusCode(), 1);
}

// A point is shifted only if both coordinates were found. In HalfMissingStaysUnshifted the skin
// (40, -1) stays as it is with confidence 0, while the fat (150, 60) becomes (318, 152) with
// confidence 100. NoMeatKey publishes a meat point of (100, 200) and still expects (-1, -1), since
// only the key makes the step read it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CreateImageOutputWrapperFills,
    testing::Values(
        FillCase{"NoMeatKey", 1, false, true, {150, 3}, {150, 60}, {100, 200}, {318.0, 95.0, 100},
                 {318.0, 152.0, 100}, {-1.0, -1.0, 0}, "/images/first.bmp"},
        FillCase{"NoMeatKeyNoMeatInResult", 1, false, false, {150, 3}, {150, 60}, {100, 200}, {318.0, 95.0, 100},
                 {318.0, 152.0, 100}, {-1.0, -1.0, 0}, "/images/first.bmp"},
        FillCase{"FatMissingStaysUnshifted", 1, false, true, {150, 3}, {-1, -1}, {100, 200}, {318.0, 95.0, 100},
                 {-1.0, -1.0, 0}, {-1.0, -1.0, 0}, "/images/first.bmp"},
        FillCase{"HalfMissingStaysUnshifted", 1, false, true, {40, -1}, {150, 60}, {100, 200}, {40.0, -1.0, 0},
                 {318.0, 152.0, 100}, {-1.0, -1.0, 0}, "/images/first.bmp"},
        FillCase{"MeatKey", 2, true, true, {150, 3}, {150, 60}, {100, 200}, {318.0, 95.0, 100}, {318.0, 152.0, 100},
                 {268.0, 292.0, 100}, "/images/second.bmp"},
        FillCase{"MeatKeyMeatMissing", 2, true, true, {150, 3}, {150, 60}, {-1, -1}, {318.0, 95.0, 100},
                 {318.0, 152.0, 100}, {-1.0, -1.0, 0}, "/images/second.bmp"}),
    NamedByTitle());

// An image number of 3 is no error: the status flag stays 0, exactly one warning is logged and the
// second path is used. The line carried by the log entry is compared too, so a warning reported
// from a different line fails here.
TEST(CreateImageOutputWrapper, OtherImageNumberWarnsAndTakesTheSecondPath)
{
    RecordingLogSink log;
    OutputValues v;
    v.reset();
    v.imgNum = 3;
    Result result;
    v.publish(result);
    const std::unique_ptr<CreateImageOutputWrapper> step(firstImageOutput());
    WrapperBase::runStep(step.get(), &result);

    EXPECT_EQ(result.getStatusFlag(), 0);
    ASSERT_EQ(log.problems().size(), 1);
    EXPECT_EQ(log.problems().first().level, LogLevel::Warning);
    EXPECT_EQ(log.problems().first().line, 41);
    EXPECT_EQ(static_cast<ImageOutput*>(result.getFromMap("OutputPoints"))->getPath(), "/images/second.bmp");
}

TEST(CreateImageOutputWrapper, EveryRunRefillsTheSameRecord)
{
    OutputValues v;
    v.reset();
    Result result;
    v.publish(result);
    const std::unique_ptr<CreateImageOutputWrapper> step(secondImageOutput());
    WrapperBase::runStep(step.get(), &result);
    auto* out = static_cast<ImageOutput*>(result.getFromMap("OutputPoints"));
    ASSERT_NE(out, nullptr);
    // The step replaces the published record with another one instead of filling v.output.
    ASSERT_NE(out, &v.output);

    v.imgNum = 2;
    // The first run left (318, 152) with confidence 100 in this point, so the second has to
    // overwrite it with the missing values rather than skip it.
    v.fat.setPoint({-1, -1});
    WrapperBase::runStep(step.get(), &result);
    EXPECT_EQ(result.getFromMap("OutputPoints"), out);
    EXPECT_EQ(out->getPath(), "/images/second.bmp");
    expectPoint(out->getPoint2(), -1.0, -1.0, 0);
}

namespace
{
// The scale keys are part of the case because their text decides whether scales are read. The two
// confidences at the end are the values expected after the run.
struct RateCase
{
    const char* title;
    int firstThresh;
    int thresh;
    const char* firstScaleKey;
    const char* scaleKey;
    // Under "MeatScaleFirst" and "MeatScale"; absent when not published.
    bool scalesPublished;
    RecognizedPoint fat;
    RecognizedPoint meat;
    int fatConfidence;
    int meatConfidence;

    friend void PrintTo(const RateCase& c, std::ostream* os) { *os << c.title; }
};

class CompueSuccessRateWrapperRates : public testing::TestWithParam<RateCase>
{
};

const RecognizedPoint foundFat{318.0, 152.0, 100};
const RecognizedPoint foundMeat{268.0, 292.0, 100};
}

TEST_P(CompueSuccessRateWrapperRates, RewritesTheConfidencesInPlace)
{
    const RateCase& c = GetParam();
    ImageOutput output;
    // 77 is neither 0 nor 100, so any rewrite of the first point's confidence would show.
    output.setPoint1({318.0, 95.0, 77});
    output.setPoint2(c.fat);
    output.setPoint3(c.meat);
    int firstThresh = c.firstThresh;
    int thresh = c.thresh;
    // Fixed for all cases; whether they take effect depends on the keys and on scalesPublished.
    int firstScale = 100;
    int scale = 90;
    Result result;
    result.setToMap("OutputPoints", &output);
    result.setToMap("CannyThreshSkinFatFirst", &firstThresh);
    result.setToMap("CannyThreshSkinFat", &thresh);
    if (c.scalesPublished) {
        result.setToMap("MeatScaleFirst", &firstScale);
        result.setToMap("MeatScale", &scale);
    }
    CompueSuccessRateWrapper step("OutputPoints", "CannyThreshSkinFatFirst", "CannyThreshSkinFat", c.firstScaleKey,
                                  c.scaleKey);
    WrapperBase::runStep(&step, &result);

    EXPECT_EQ(result.getStatusFlag(), 0);
    EXPECT_EQ(result.getStatusMsg(), "");
    // Unlike the image output step, this one leaves the same record under the key.
    EXPECT_EQ(result.getFromMap("OutputPoints"), &output);
    expectPoint(output.getPoint1(), 318.0, 95.0, 77);
    expectPoint(output.getPoint2(), c.fat.x, c.fat.y, c.fatConfidence);
    expectPoint(output.getPoint3(), c.meat.x, c.meat.y, c.meatConfidence);
}

// The fat results fit 100 plus 5 per threshold step: 34 to 30 gives 100 - 20 = 80, and 22 to 24
// gives 110, so 100 is no upper limit. Scales of 100 and 90 turn the meat confidence into 90. If
// either scale key is empty or one character long, neither scale is read and a found meat point
// gets 100, even from 0 in EmptyScaleKeys. A point with x = -1 keeps its confidence.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompueSuccessRateWrapperRates,
    testing::Values(
        RateCase{"SameThreshold", 34, 34, "MeatScaleFirst", "MeatScale", true, foundFat, {-1.0, -1.0, 0}, 100, 0},
        RateCase{"LoweredThreshold", 34, 30, "MeatScaleFirst", "MeatScale", true, foundFat, {-1.0, -1.0, 0}, 80, 0},
        RateCase{"RaisedThreshold", 22, 24, "MeatScaleFirst", "MeatScale", true, foundFat, {-1.0, -1.0, 0}, 110, 0},
        RateCase{"LoweredScale", 34, 34, "MeatScaleFirst", "MeatScale", true, foundFat, foundMeat, 100, 90},
        RateCase{"FatXMissingKeepsItsConfidence", 34, 30, "MeatScaleFirst", "MeatScale", true, {-1.0, 152.0, 0},
                 foundMeat, 0, 90},
        RateCase{"EmptyScaleKeys", 34, 34, "", "", false, foundFat, {268.0, 292.0, 0}, 100, 100},
        RateCase{"OneScaleKeyEmptyReadsNeither", 34, 34, "", "MeatScale", true, foundFat, foundMeat, 100, 100},
        RateCase{"OneScaleKeyEmptyAndTheOtherAbsent", 34, 34, "MeatScaleFirst", "", false, foundFat, foundMeat, 100,
                 100},
        RateCase{"OneCharacterKeysAreNotRead", 34, 34, "F", "S", false, foundFat, foundMeat, 100, 100}),
    NamedByTitle());
