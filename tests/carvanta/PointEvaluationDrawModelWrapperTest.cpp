/*
 * Tests two pipeline steps: one judges a found point by the brightness around it, the other hands
 * recognized points to a draw model. A step gets its objects from a Result by string key, and the
 * map holds pointers to objects that the tests own, so changes are checked on those objects after
 * runStep. The points of a draw model are compared through pictures, one drawn by the tested model
 * and one by a model built from the expected points. A contract table covers both steps, and the
 * parameterized cases pin the rules of each.
 */
#include "carvanta/CoreModels/DrawOutput.h"
#include "carvanta/CoreModels/EvaluatePoint.h"
#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/ImageOutput.h"
#include "carvanta/Wrappers/AddDrawModelWrapper.h"
#include "carvanta/Wrappers/EvaluatePointWrapper.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "stagewell/Base/Result.h"
#include "support/ContractValues.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RecordingLogSink.h"
#include "support/StepContract.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <limits>
#include <ostream>

namespace
{
// A black picture with the model's crosses on it: how a draw model shows
// which points it holds.
cv::Mat drawnBy(DrawOutput& model)
{
    ImgOpenCV image(cv::Mat(400, 500, CV_8UC3, cv::Scalar::all(0)));
    model.draw(nullptr, &image);
    // The returned Mat shares the reference-counted pixels, so they outlive the local image.
    return *image.getData();
}

// The order skin, fat, meat matches points 1, 2 and 3 of the output record.
cv::Mat drawnAt(cv::Point skin, cv::Point fat, cv::Point meat)
{
    DrawOutput expected(skin, fat, meat);
    return drawnBy(expected);
}

RecognizedPoint recorded(double x, double y)
{
    RecognizedPoint p;
    p.x = x;
    p.y = y;
    p.confidence = 100;
    return p;
}

// A grey image of 120 with a region of `surroundings` in the point's box,
// the point itself at 120: the box is the contour the finder chose.
struct EvaluationScene
{
    explicit EvaluationScene(int surroundings) : grey(cv::Mat(100, 100, CV_8UC1, cv::Scalar(120)))
    {
        // Covers columns 30..69 and rows 30..39, which is inside the box but clear of the point's
        // row 50. With 200 the brightest pixel of the box is 80 above the point's 120.
        grey.getData()->operator()(cv::Rect(30, 30, 40, 10)).setTo(surroundings);
        point.setContour({{30, 30}, {30, 60}, {70, 60}, {70, 30}});
        point.setPoint({50, 50});
        // The map keeps the addresses of these members, so a copied scene would still refer to the
        // original's point and image.
        result.setToMap("FatPoint", &point);
        result.setToMap("SubMatrixG", &grey);
    }

    ImgOpenCV grey;
    FindPointData point;
    Result result;
};

// What the steps read, as a pipeline publishes it.
struct ModelValues
{
    ImageOutput output;
    DrawOutput model;
    FindPointData point;
    ImgOpenCV grey;

    // Refills the same objects instead of making new ones, so pointers that are already published
    // stay valid while changes made by a step are undone.
    void reset()
    {
        output.setPoint1(recorded(318.9, 95.2));
        output.setPoint2(recorded(318.0, 152.5));
        output.setPoint3(recorded(-1.0, -1.0));
        // These differ from the output points above, so a step that writes to the model changes
        // its picture and expectFresh notices.
        model.setPoints({10, 10}, {20, 20}, {30, 30});
        point.setContour({{0, 0}, {0, 9}, {9, 9}, {9, 0}});
        point.setPoint({5, 5});
        grey.setImg(cv::Mat(10, 10, CV_8UC1, cv::Scalar(0)));
        // One white pixel in the point's box against a black point: an evaluation would find a
        // difference of 255 and reject (5, 5), which expectFresh would notice.
        grey.getData()->at<uchar>(0, 0) = 255;
    }

    // The keys must match the ones that the factories in the contract table pass to their steps.
    void publish(Result& result)
    {
        result.setToMap("OutputPoints", &output);
        result.setToMap("DrawModel", &model);
        result.setToMap("FatPoint", &point);
        result.setToMap("SubMatrixG", &grey);
    }
};

using Fresh = ContractValues<ModelValues>;

void expectFresh()
{
    EXPECT_TRUE(PixelCompare::samePixels(drawnBy(Fresh::values().model), drawnAt({10, 10}, {20, 20}, {30, 30})));
    EXPECT_EQ(Fresh::values().point.getPoint(), cv::Point(5, 5));
}
}

// EvaluatePoint changes its point in place, and its second key list is empty. DrawModel stands in
// both lists of AddDrawModel, because the step takes the model from the map and leaves the same
// model there.
STEP_CONTRACT_TESTS(
    PointEvaluationDrawModelStepContract,
    StepContract{"EvaluatePoint", "EvaluatePointWrapper", "EvaluatePointWrapper", "EvaluatePoint",
                 {"FatPoint", "SubMatrixG"}, {}, [] { return new EvaluatePointWrapper("FatPoint", "SubMatrixG"); },
                 Fresh::publishFresh, expectFresh},
    StepContract{"AddDrawModel", "AddDrawModelWrapper", "AddDrawModelWrapper", "", {"OutputPoints", "DrawModel"},
                 {"DrawModel"}, [] { return new AddDrawModelWrapper("OutputPoints", "DrawModel"); },
                 Fresh::publishFresh, expectFresh});

namespace
{
struct EvaluationCase
{
    const char* title;
    int surroundings;
    cv::Point point;
    cv::Point expected;

    friend void PrintTo(const EvaluationCase& c, std::ostream* os) { *os << c.title; }
};

class EvaluatePointWrapperCases : public testing::TestWithParam<EvaluationCase>
{
};
}

// The brightest pixel of the box is compared with the point's own 120: 200 differs by 80 and
// rejects it, 130 differs by exactly 10 and keeps it. One negative coordinate is enough to skip
// the judgement, and such a point is not rewritten, so {-1, 50} stays {-1, 50}.
INSTANTIATE_TEST_SUITE_P(
    Points, EvaluatePointWrapperCases,
    testing::Values(EvaluationCase{"MuchBrighterSurroundingsRejectThePoint", 200, {50, 50}, {-1, -1}},
                    EvaluationCase{"ADifferenceOfTenKeepsIt", 130, {50, 50}, {50, 50}},
                    EvaluationCase{"APointNotFoundIsLeftAlone", 200, {-1, -1}, {-1, -1}},
                    EvaluationCase{"OneCoordinateMissingIsNotFoundEither", 200, {-1, 50}, {-1, 50}}),
    NamedByTitle());

TEST_P(EvaluatePointWrapperCases, JudgesThePointInPlaceAndNeverFailsTheRun)
{
    const RecordingLogSink log;
    EvaluationScene scene(GetParam().surroundings);
    scene.point.setPoint(GetParam().point);
    EvaluatePointWrapper step("FatPoint", "SubMatrixG");
    WrapperBase::runStep(&step, &scene.result);
    // A rejected point is a normal outcome: the flag stays 0 even when the point becomes (-1, -1).
    EXPECT_EQ(scene.result.getStatusFlag(), 0);
    EXPECT_EQ(scene.point.getPoint(), GetParam().expected);
    EXPECT_EQ(scene.result.getFromMap("FatPoint"), &scene.point);
}

TEST(EvaluatePointWrapper, PassesTheUnitsRefusalOn)
{
    const RecordingLogSink quiet;
    EvaluationScene scene(200);
    // Swaps the pixels inside the published object, so the step meets three channels under the
    // same pointer.
    scene.grey.setImg(cv::Mat(100, 100, CV_8UC3, cv::Scalar::all(120)));
    EvaluatePoint direct;
    // The direct run gets a copy, which leaves the scene's point for the step. It supplies the
    // unit's own message, so the expected text below follows the unit's wording.
    FindPointData copy(&scene.point);
    direct.evaluate(&copy, &scene.grey);
    ASSERT_EQ(direct.getStatus(), 1);

    EvaluatePointWrapper step("FatPoint", "SubMatrixG");
    WrapperBase::runStep(&step, &scene.result);
    EXPECT_EQ(scene.result.getStatusFlag(), 1);
    EXPECT_EQ(scene.result.getStatusMsg(),
              "Error from EvaluatePointWrapper - Additional error info: " + direct.getStatusMessage());
    // A refused image says nothing about the point, so the point stays and does not turn into (-1,
    // -1).
    EXPECT_EQ(scene.point.getPoint(), cv::Point(50, 50));
}

namespace
{
// The record's points are doubles and the expected ones are whole pixels, so a case shows the
// conversion between them.
struct ModelCase
{
    const char* title;
    RecognizedPoint skin;
    RecognizedPoint fat;
    RecognizedPoint meat;
    cv::Point expectedSkin;
    cv::Point expectedFat;
    cv::Point expectedMeat;

    friend void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.title; }
};

class AddDrawModelWrapperCases : public testing::TestWithParam<ModelCase>
{
};

// Far above the largest 32-bit int, about 2.1e9; the negated value is just as far below the
// smallest.
const double tooLarge = 1e12;
// Ordered comparisons with NaN are false, so a range check that only asks whether a value is too
// small or too large would let it through.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
}

// Truncation turns -0.7 into 0 and not -1, which keeps the point inside the picture. A single
// coordinate out of range drops the whole point: (1e12, 10) is expected as (-1, -1), not as (-1,
// 10).
INSTANTIATE_TEST_SUITE_P(
    Records, AddDrawModelWrapperCases,
    testing::Values(
        ModelCase{"CoordinatesTruncateTowardZero", recorded(318.9, 95.2), recorded(318.0, 152.5), recorded(-1.0, -1.0),
                  {318, 95}, {318, 152}, {-1, -1}},
        ModelCase{"NegativeFractionsTruncateTowardZero", recorded(-0.7, 12.99), recorded(7.5, -1.5),
                  recorded(499.99, 399.5), {0, 12}, {7, -1}, {499, 399}},
        // No int holds them: converting would be undefined.
        ModelCase{"CoordinatesNoIntHoldsAreNotFound", recorded(tooLarge, 10.0), recorded(10.0, -tooLarge), recorded(notANumber, 5.0),
                  {-1, -1}, {-1, -1}, {-1, -1}}),
    NamedByTitle());

TEST_P(AddDrawModelWrapperCases, HandTheRecordsPointsToTheDrawModel)
{
    const ModelCase& c = GetParam();
    ImageOutput output;
    output.setPoint1(c.skin);
    output.setPoint2(c.fat);
    output.setPoint3(c.meat);
    DrawOutput model;
    Result result;
    result.setToMap("OutputPoints", &output);
    result.setToMap("DrawModel", &model);
    AddDrawModelWrapper step("OutputPoints", "DrawModel");
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 0);
    EXPECT_TRUE(PixelCompare::samePixels(drawnBy(model), drawnAt(c.expectedSkin, c.expectedFat, c.expectedMeat)));
}

TEST(AddDrawModelWrapper, TheModelKeepsOnlyTheLatestPointsUnderTheSameKey)
{
    // The two records use columns 100 and 300, so crosses left over from the first would show in
    // the final picture.
    ImageOutput first;
    first.setPoint1(recorded(100, 100));
    first.setPoint2(recorded(100, 200));
    first.setPoint3(recorded(100, 300));
    ImageOutput second;
    second.setPoint1(recorded(300, 50));
    second.setPoint2(recorded(300, 150));
    DrawOutput model;
    Result result;
    result.setToMap("DrawModel", &model);
    AddDrawModelWrapper step("OutputPoints", "DrawModel");

    for (ImageOutput* output : {&first, &second}) {
        result.setToMap("OutputPoints", output);
        // The same step and the same model serve both rounds; only the record under OutputPoints
        // is exchanged between them.
        WrapperBase::runStep(&step, &result);
        EXPECT_EQ(result.getFromMap("DrawModel"), &model);
    }
    // The second record's meat point was never set: not found.
    EXPECT_TRUE(PixelCompare::samePixels(drawnBy(model), drawnAt({300, 50}, {300, 150}, {-1, -1})));
}
