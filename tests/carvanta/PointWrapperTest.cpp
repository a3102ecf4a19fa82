/*
 * Tests the pipeline steps that find, align and enhance points and that prepare the meat image. A
 * test publishes objects in a Result under string keys, hands it to runStep with a step, and then
 * looks at the status, the message and the map entries. Aligning and enhancing change the
 * published records in place, while finding and preparing store a result object that is reused on
 * the next run. When a unit reports an error, its status and message go to the Result and the
 * earlier entry under the output key stays.
 */
#include "carvanta/CoreModels/FindFat.h"
#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/MeatPrepocesor.h"
#include "carvanta/Wrappers/AlignPointsWrapper.h"
#include "carvanta/Wrappers/EnhancePointWrapper.h"
#include "carvanta/Wrappers/FindPointWrapper.h"
#include "carvanta/Wrappers/MeatPrepocesorWrapper.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/CounterSnapshot.h"
#include "stagewell/Base/Result.h"
#include "support/ContractValues.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RecordingLogSink.h"
#include "support/StepContract.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{
using Contour = std::vector<cv::Point>;

// The outline of a filled box, as a finder records its chosen contour.
Contour boxOutline(int left, int top, int right, int bottom)
{
    // The borders are inclusive: left 140 and right 148 make a box 9 columns wide.
    return {{left, top}, {left, bottom}, {right, bottom}, {right, top}};
}

// Records, images and scale of the point steps as the pipeline publishes
// them. The fat point lies inside its contour, below its top row, so that
// any enhancing would move it.
struct PointValues
{
    FindPointData skin;
    FindPointData fat;
    FindPointData meat;
    ImgOpenCV grey;
    ImgOpenCV edges;
    int scale = 90;

    // Works on the same objects again, so their addresses in a Result remain valid.
    void reset()
    {
        // Skin, fat and meat start in the different columns 100, 140 and 150, so an alignment
        // could not go unnoticed.
        skin.setPoint({100, 20});
        fat.setContour(boxOutline(120, 40, 160, 80));
        fat.setPoint({140, 60});
        meat.setPoint({150, 90});
        grey.setImg(cv::Mat(200, 300, CV_8UC1, cv::Scalar(120)));
        // Without a single edge pixel there is nothing to find, so a finder that runs on this
        // image reports (-1, -1).
        edges.setImg(cv::Mat::zeros(200, 300, CV_8UC1));
        scale = 90;
    }

    void publish(Result& result)
    {
        result.setToMap("SkinPoint", &skin);
        result.setToMap("FatPoint", &fat);
        result.setToMap("MeatPoint", &meat);
        result.setToMap("SubMatrixG", &grey);
        result.setToMap("CannyOutFSkinFat", &edges);
        // The scale is published by address like the records, so a later change of the field is
        // what the next run reads.
        result.setToMap("MeatScale", &scale);
    }
};

using Fresh = ContractValues<PointValues>;

// Fails if a step has worked on the values: an alignment would change the skin's column, and an
// enhancement in mode 2 would lift the fat point from row 60 to row 40.
void expectFresh()
{
    EXPECT_EQ(Fresh::values().skin.getPoint(), cv::Point(100, 20));
    EXPECT_EQ(Fresh::values().fat.getPoint(), cv::Point(140, 60));
    EXPECT_EQ(Fresh::values().meat.getPoint(), cv::Point(150, 90));
}
}

// The two alignment rows cover the constructors with and without a meat key. Steps that only
// change records in place have an empty second list. The finder is created inside the factory, so
// no two steps share one.
STEP_CONTRACT_TESTS(
    PointStepContract,
    StepContract{"FindPoint", "FindPointWrapper", "FindPointWrapper", "FindFat", {"CannyOutFSkinFat"},
                 {"FatPoint"}, [] { return new FindPointWrapper(new FindFat, "CannyOutFSkinFat", "FatPoint"); },
                 Fresh::publishFresh, expectFresh},
    StepContract{"AlignTwoKeys", "AlignPointsWrapper", "AlignPointsWrapper", "AlignPoints",
                 {"SkinPoint", "FatPoint"}, {}, [] { return new AlignPointsWrapper("SkinPoint", "FatPoint"); },
                 Fresh::publishFresh, expectFresh},
    StepContract{"AlignThreeKeys", "AlignPointsWrapper", "AlignPointsWrapper", "AlignPoints",
                 {"SkinPoint", "FatPoint", "MeatPoint"}, {},
                 [] { return new AlignPointsWrapper("SkinPoint", "FatPoint", "MeatPoint"); }, Fresh::publishFresh,
                 expectFresh},
    StepContract{"Enhance", "EnhancePointWrapper", "EnhancePointWrapper", "EnhancePoint",
                 {"FatPoint", "SubMatrixG"}, {},
                 [] { return new EnhancePointWrapper(2, "FatPoint", "SubMatrixG", false); }, Fresh::publishFresh,
                 expectFresh},
    StepContract{"MeatPrepocesor", "MeatPrepocesorWrapper", "MeatPrepocesorWrapper", "MeatPrepocesor",
                 {"SubMatrixG", "MeatScale"}, {"MeatPreproces"},
                 [] { return new MeatPrepocesorWrapper("SubMatrixG", "MeatPreproces", "MeatScale"); },
                 Fresh::publishFresh, expectFresh});

TEST(FindPointWrapper, NullFinderFailsWithoutReadingTheImage)
{
    const RecordingLogSink quiet;
    CounterSnapshot counts;
    {
        // The step lives in its own block, so it is gone before the counts are compared.
        FindPointWrapper step(nullptr, "CannyOutFSkinFat", "FatPoint");
        for (int run = 0; run < 2; ++run) {
            // The Result is empty, yet the message speaks of the finder and not of a missing
            // image, so the finder is checked first. A second run with a new Result has to fail in
            // the same way.
            Result result;
            WrapperBase::runStep(&step, &result);
            EXPECT_EQ(result.getStatusFlag(), 1);
            EXPECT_EQ(result.getStatusMsg(),
                      "Error from FindPointWrapper - Additional error info: NULL pointer to iPointFind class.");
            EXPECT_FALSE(result.contains("FatPoint"));
        }
    }
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

TEST(FindPointWrapper, FinderThatFindsNothingStoresItsRecordWithTheMissingPoint)
{
    PointValues v;
    v.reset();
    Result result;
    v.publish(result);
    // Takes out the entry made by publish, so whatever is found under the key afterwards was
    // stored by the step.
    result.deleteFromMap("FatPoint");
    FindPointWrapper step(new FindFat, "CannyOutFSkinFat", "FatPoint");

    WrapperBase::runStep(&step, &result);
    // Finding nothing is a success for the step; only the point (-1, -1) tells that nothing was
    // found.
    EXPECT_EQ(result.getStatusFlag(), 0);
    auto* record = static_cast<FindPointData*>(result.getFromMap("FatPoint"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getPoint(), cv::Point(-1, -1));

    // The finder refills its one record.
    record->setPoint({1, 1});
    // The point (1, 1) set by hand must be gone after this run, which shows that the search ran
    // again and did not just return its old record.
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getFromMap("FatPoint"), record);
    EXPECT_EQ(record->getPoint(), cv::Point(-1, -1));
}

namespace
{
// A finder whose result and status after each search are set by the test.
class ScriptedFinder : public iPointFind
{
    INSTANCE_COUNTED

public:
    FindPointData* findPoint(ImgOpenCV*) override
    {
        // A status of 0 sets nothing, so the finder then keeps the state it already had.
        if (statusAfterCall != 0) {
            setStatusMessage(statusAfterCall, "scripted");
        }
        // The record is a member, so the pointer handed out is good only as long as the finder
        // lives.
        return nullResult ? nullptr : &record;
    }

    int statusAfterCall = 0;
    bool nullResult = false;
    FindPointData record;
};

// Pairs what the finder reports with what the step must make of it in the Result.
struct FinderCase
{
    const char* title;
    int status;
    bool nullResult;
    int flag;
    // A failed run: the earlier entry under the point key stays.
    bool keepsEarlierEntry;

    friend void PrintTo(const FinderCase& c, std::ostream* os) { *os << c.title; }
};

class FindPointWrapperMapping : public testing::TestWithParam<FinderCase>
{
};
}

TEST_P(FindPointWrapperMapping, TheFindersStatusDecides)
{
    const RecordingLogSink quiet;
    const FinderCase& c = GetParam();
    // The step is given this finder and the test does not delete it. The raw pointer is kept for
    // comparing its record and message while the step still exists.
    auto* finder = new ScriptedFinder;
    finder->statusAfterCall = c.status;
    finder->nullResult = c.nullResult;
    FindPointWrapper step(finder, "CannyOutFSkinFat", "FatPoint");
    PointValues v;
    v.reset();
    Result result;
    v.publish(result);

    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), c.flag);
    if (c.keepsEarlierEntry) {
        EXPECT_EQ(result.getFromMap("FatPoint"), &v.fat);
        // Built from the finder's own message, so only the prefix added by the wrapper is fixed
        // here.
        EXPECT_EQ(result.getStatusMsg(), "Error from FindPointWrapper - Additional error info: "
                                         + finder->getStatusMessage());
    } else {
        // A stored null is an entry too. The pointer comparison below expects null in that case,
        // so the presence of the key has to be checked separately.
        EXPECT_TRUE(result.contains("FatPoint"));
        EXPECT_EQ(result.getFromMap("FatPoint"), c.nullResult ? nullptr : &finder->record);
        EXPECT_EQ(result.getStatusMsg(), "");
    }
}

// The status alone decides, not the pointer: a null record with status 0 is a success and is
// stored as null. A status of 2 arrives as 2 and is not reduced to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindPointWrapperMapping,
    testing::Values(FinderCase{"RecordStored", 0, false, 0, false}, FinderCase{"NullStoredAsGiven", 0, true, 0, false},
                    FinderCase{"StatusOne", 1, false, 1, true}, FinderCase{"StatusTwoPassedOn", 2, false, 2, true}),
    NamedByTitle());

namespace
{
struct AlignCase
{
    const char* title;
    // Selects the constructor with three keys.
    bool meatKey;
    cv::Point fat;
    // Not published when absent.
    std::optional<cv::Point> meat;
    cv::Point skinAfter;
    cv::Point fatAfter;

    friend void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.title; }
};

class AlignPointsWrapperCases : public testing::TestWithParam<AlignCase>
{
};
}

TEST_P(AlignPointsWrapperCases, SkinAndFatTakeOneColumn)
{
    const AlignCase& c = GetParam();
    FindPointData skin;
    FindPointData fat;
    FindPointData meat;
    skin.setPoint({100, 20});
    fat.setPoint(c.fat);
    Result result;
    result.setToMap("SkinPoint", &skin);
    result.setToMap("FatPoint", &fat);
    if (c.meat) {
        meat.setPoint(*c.meat);
        result.setToMap("MeatPoint", &meat);
    }
    // The number of keys is settled at construction. A step built with two keys does not ask for a
    // meat record, so it runs without one and ignores one that is there.
    AlignPointsWrapper step = c.meatKey ? AlignPointsWrapper("SkinPoint", "FatPoint", "MeatPoint")
                                        : AlignPointsWrapper("SkinPoint", "FatPoint");
    WrapperBase::runStep(&step, &result);

    EXPECT_EQ(result.getStatusFlag(), 0);
    EXPECT_EQ(result.getStatusMsg(), "");
    EXPECT_EQ(skin.getPoint(), c.skinAfter);
    EXPECT_EQ(fat.getPoint(), c.fatAfter);
    if (c.meat) {
        EXPECT_EQ(meat.getPoint(), *c.meat);
    }
}

// Fat stands in column 140 and meat in column 150. A found meat point wins and both others go to
// 150; without it the skin joins the fat at 140. With neither found, the skin keeps its own column
// 100. Rows never change.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlignPointsWrapperCases,
    testing::Values(
        AlignCase{"MeatFound", true, {140, 60}, cv::Point(150, 90), {150, 20}, {150, 60}},
        AlignCase{"MeatMissing", true, {140, 60}, cv::Point(-1, -1), {140, 20}, {140, 60}},
        AlignCase{"NothingFound", true, {-1, -1}, cv::Point(-1, -1), {100, 20}, {-1, -1}},
        AlignCase{"TwoKeysWithoutMeatInTheResult", false, {140, 60}, std::nullopt, {140, 20}, {140, 60}},
        AlignCase{"TwoKeysIgnoreAPublishedMeat", false, {140, 60}, cv::Point(150, 90), {140, 20}, {140, 60}}),
    NamedByTitle());

namespace
{
// Mode and flag are fixed when the step is built, while the point comes from the Result at each
// run.
struct EnhanceCase
{
    const char* title;
    int mode;
    bool flag;
    cv::Point point;
    cv::Point after;

    friend void PrintTo(const EnhanceCase& c, std::ostream* os) { *os << c.title; }
};

class EnhancePointWrapperCases : public testing::TestWithParam<EnhanceCase>
{
};
}

TEST_P(EnhancePointWrapperCases, MovesThePointInPlaceByTheStepsModeAndFlag)
{
    const EnhanceCase& c = GetParam();
    ImgOpenCV grey(cv::Mat(200, 300, CV_8UC1, cv::Scalar(120)));
    // Narrow: mode 3 keeps its one short top edge only with the flag set.
    FindPointData point;
    // Columns 140..148 and rows 40..80. The usual start (144, 60) lies inside, 20 rows below the
    // top, so mode 2 has to arrive at (144, 40).
    point.setContour(boxOutline(140, 40, 148, 80));
    point.setPoint(c.point);
    Result result;
    result.setToMap("MeatPoint", &point);
    result.setToMap("SubMatrixG", &grey);
    EnhancePointWrapper step(c.mode, "MeatPoint", "SubMatrixG", c.flag);
    WrapperBase::runStep(&step, &result);

    EXPECT_EQ(result.getStatusFlag(), 0);
    EXPECT_EQ(point.getPoint(), c.after);
    EXPECT_EQ(result.getFromMap("MeatPoint"), &point);
}

// Mode 3 without the flag loses the point, yet the step still reports success. The same mode with
// the flag keeps it in the top row 40. Modes other than 2 and 3 leave the point where it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, EnhancePointWrapperCases,
    testing::Values(EnhanceCase{"MoveUp", 2, false, {144, 60}, {144, 40}},
                    EnhanceCase{"MoveToTopWithoutFlag", 3, false, {144, 60}, {-1, -1}},
                    EnhanceCase{"MoveToTopWithFlag", 3, true, {144, 60}, {142, 40}},
                    EnhanceCase{"OtherModeStays", 5, true, {144, 60}, {144, 60}},
                    EnhanceCase{"MissingPointStays", 2, true, {-1, -1}, {-1, -1}}),
    NamedByTitle());

namespace
{
// Lower part: three full-width bands of grey 100, 140 and 200. Their mean
// is about 147, so scale 90 keeps the two brighter bands, scale 100 the
// brightest alone.
cv::Mat bandedCutOut()
{
    cv::Mat image = cv::Mat::zeros(100, 120, CV_8UC1);
    // A row range excludes its end, so the bands cover rows 50..64, 65..79 and 80..94 with equal
    // weight, and the mean is (100 + 140 + 200) / 3. Ninety percent of it is about 132, which lies
    // between 100 and 140; the full mean lies between 140 and 200.
    image.rowRange(50, 65).setTo(100);
    image.rowRange(65, 80).setTo(140);
    image.rowRange(80, 95).setTo(200);
    return image;
}

cv::Mat directMask(const ImgOpenCV& image, int scale)
{
    // A new unit for each call, so that no state from an earlier image takes part in the expected
    // mask.
    MeatPrepocesor unit;
    ImgOpenCV copy(*image.getDataConst());
    // Cloned while the unit still exists, since neither the unit nor the copy outlives this
    // function.
    return unit.compute(&copy, scale)->getDataConst()->clone();
}
}

TEST(MeatPrepocesorWrapper, UsesTheScaleOfTheResultAndStoresOneImage)
{
    ImgOpenCV cutOut(bandedCutOut());
    // Guards the test itself: if both scales gave the same mask, the comparisons below could not
    // tell which one was used.
    ASSERT_FALSE(PixelCompare::samePixels(directMask(cutOut, 90), directMask(cutOut, 100)));
    int scale = 90;
    Result result;
    result.setToMap("SubMatrixG", &cutOut);
    result.setToMap("MeatScale", &scale);
    MeatPrepocesorWrapper step("SubMatrixG", "MeatPreproces", "MeatScale");

    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 0);
    auto* stored = static_cast<ImgOpenCV*>(result.getFromMap("MeatPreproces"));
    ASSERT_NE(stored, nullptr);
    EXPECT_TRUE(PixelCompare::samePixels(*stored->getDataConst(), directMask(cutOut, 90)));

    // The map holds the address of this variable, so the assignment reaches the next run without
    // publishing it again.
    scale = 100;
    WrapperBase::runStep(&step, &result);
    // The second run fills the stored image anew, so whoever kept the pointer from the first run
    // now sees the new mask.
    EXPECT_EQ(result.getFromMap("MeatPreproces"), stored);
    EXPECT_TRUE(PixelCompare::samePixels(*stored->getDataConst(), directMask(cutOut, 100)));
    // The input must come through both runs unchanged, as it is compared with a newly built
    // picture.
    EXPECT_TRUE(PixelCompare::samePixels(*cutOut.getDataConst(), bandedCutOut()));
}

TEST(MeatPrepocesorWrapper, RefusedImageFailsTheRunAndTheUnitStaysFailed)
{
    const RecordingLogSink quiet;
    ImgOpenCV colour(cv::Mat(100, 120, CV_8UC3, cv::Scalar(200, 200, 200)));
    ImgOpenCV earlier(bandedCutOut());
    ImgOpenCV refusedDirectly(colour);
    MeatPrepocesor unit;
    // A refusal shows as a null result. This direct call also supplies the message that the step
    // is expected to pass on.
    ASSERT_EQ(unit.compute(&refusedDirectly, 90), nullptr);

    int scale = 90;
    Result result;
    result.setToMap("SubMatrixG", &colour);
    result.setToMap("MeatScale", &scale);
    // An earlier mask under the output key, which the failed run must neither replace nor remove.
    result.setToMap("MeatPreproces", &earlier);
    MeatPrepocesorWrapper step("SubMatrixG", "MeatPreproces", "MeatScale");
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(),
              "Error from MeatPrepocesorWrapper - Additional error info: " + unit.getStatusMessage());
    EXPECT_EQ(result.getFromMap("MeatPreproces"), &earlier);

    // No step resets its unit: a good image after the refused one fails too.
    ImgOpenCV grey(bandedCutOut());
    // A new Result carries no status from the failed run, so the flag of 1 below can only come
    // from the unit inside the step. To work again after a refusal, a new step is needed.
    Result next;
    next.setToMap("SubMatrixG", &grey);
    next.setToMap("MeatScale", &scale);
    WrapperBase::runStep(&step, &next);
    EXPECT_EQ(next.getStatusFlag(), 1);
    EXPECT_FALSE(next.contains("MeatPreproces"));
}
