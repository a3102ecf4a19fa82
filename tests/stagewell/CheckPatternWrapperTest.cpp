#include "lumivex/Base/Unit.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Patterns/ColorStability.h"
#include "lumivex/Patterns/DistributionStability.h"
#include "lumivex/Patterns/iPattern.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/CheckPatternWrapper.h"
#include "samples/CounterSnapshot.h"
#include "support/RecordingLogSink.h"
#include "support/StepContract.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace
{
using Colours = std::vector<cv::Scalar>;

const QString teachPrefix =
    "Error from CheckPatternWrapper - Additional error info: 12CheckPattern: Error from "
    "CheckPattern::createPattern(cv::Mat pattern, std::vector<double> limits): ";

// What a tree publishes for the step under the default keys.
struct PatternInputs
{
    ImgOpenCV image{cv::Mat(6, 8, CV_8UC3, cv::Scalar(100, 150, 200))};
    std::vector<double> limits{0, 0, 0};
    Colours colours{cv::Scalar(100, 150, 200), cv::Scalar(10, 20, 30), cv::Scalar(0, 0, 250)};
    Colours thresholds{cv::Scalar(5, 5, 5), cv::Scalar(5, 5, 5), cv::Scalar(5, 5, 5)};

    void publish(Result& result)
    {
        result.setToMap("PatternInput", &image);
        result.setToMap("PatternLimitInput", &limits);
        result.setToMap("PatternColorInput", &colours);
        result.setToMap("PatternColorThresholdInput", &thresholds);
    }
};

PatternInputs& shared()
{
    static PatternInputs inputs;
    return inputs;
}

void publishShared(Result& result)
{
    shared() = PatternInputs();
    shared().publish(result);
}

void expectSharedUntouched()
{
    const PatternInputs fresh;
    EXPECT_EQ(cv::norm(*shared().image.getDataConst(), *fresh.image.getDataConst(), cv::NORM_INF), 0.0);
    EXPECT_EQ(shared().limits, fresh.limits);
    EXPECT_EQ(shared().colours, fresh.colours);
    EXPECT_EQ(shared().thresholds, fresh.thresholds);
}

// Patterns the contract rows' steps use; a step does not own its pattern.
ColorStability& sharedColour()
{
    static ColorStability pattern;
    return pattern;
}

DistributionStability& sharedDistribution()
{
    static DistributionStability pattern;
    return pattern;
}

// A host's own statistic: a Unit that counts its calls and learns nothing.
class HostPattern : public Unit, public iPattern
{
public:
    HostPattern() : Unit("11HostPattern") {}
    bool setPattern(cv::Mat, PatternDataStorage*) override { return ++learnt > 0; }
    bool getSimilarity(cv::Mat, PatternDataStorage*) override { return ++measured > 0; }
    int learnt = 0;
    int measured = 0;
};

bool storedVerdict(Result& result)
{
    return *static_cast<bool*>(result.getFromMap("PatternOutput"));
}

class CheckPatternStepContract : public testing::TestWithParam<StepContract>
{
};
}

TEST_P(CheckPatternStepContract, IdAndCounts)
{
    GetParam().expectIdAndCounts();
}

TEST_P(CheckPatternStepContract, RefusedRunsChangeNothing)
{
    GetParam().expectRefusedRuns();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CheckPatternStepContract,
    testing::Values(StepContract{"Distribution", "CheckPatternWrapper", "CheckPatternWrapper", "CheckPattern",
                                 {"PatternInput", "PatternLimitInput", "PatternColorInput",
                                  "PatternColorThresholdInput"},
                                 {"PatternOutput"},
                                 [] { return new CheckPatternWrapper(&sharedDistribution()); }, publishShared,
                                 expectSharedUntouched},
                    StepContract{"Colour", "CheckPatternWrapper", "CheckPatternWrapper", "CheckPattern",
                                 {"PatternInput", "PatternLimitInput"}, {"PatternOutput"},
                                 [] { return new CheckPatternWrapper(&sharedColour()); }, publishShared,
                                 expectSharedUntouched},
                    StepContract{"OwnKeys", "CheckPatternWrapper", "CheckPatternWrapper", "CheckPattern",
                                 {"Img", "Lim", "Col", "Thr"}, {"Out"},
                                 [] {
                                     return new CheckPatternWrapper(&sharedDistribution(), "Img", "Lim", "Col",
                                                                    "Thr", "Out");
                                 },
                                 [](Result& result) {
                                     shared() = PatternInputs();
                                     result.setToMap("Img", &shared().image);
                                     result.setToMap("Lim", &shared().limits);
                                     result.setToMap("Col", &shared().colours);
                                     result.setToMap("Thr", &shared().thresholds);
                                 },
                                 expectSharedUntouched}),
    [](const testing::TestParamInfo<StepContract>& info) { return std::string(info.param.title); });

TEST(CheckPatternWrapper, TeachesThenChecksAndPublishesTheVerdictInPlace)
{
    DistributionStability pattern;
    PatternInputs inputs;
    Result result;
    inputs.publish(result);
    CheckPatternWrapper step(&pattern);
    EXPECT_EQ(step.getTeachState(), 0);

    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    EXPECT_TRUE(storedVerdict(result));
    const void* taught = result.getFromMap("PatternOutput");

    step.setTeachState(1);
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    EXPECT_TRUE(storedVerdict(result));
    auto* verdict = static_cast<bool*>(result.getFromMap("PatternOutput"));
    EXPECT_NE(verdict, taught);

    // A different colour moves the share of the first colour's band.
    inputs.image.setImg(cv::Mat(6, 8, CV_8UC3, cv::Scalar(10, 20, 30)));
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0);
    EXPECT_EQ(result.getFromMap("PatternOutput"), verdict);
    EXPECT_FALSE(*verdict);
}

TEST(CheckPatternWrapper, ColourPatternNeedsOnlyImageAndLimits)
{
    ColorStability pattern;
    PatternInputs inputs;
    Result result;
    result.setToMap("PatternInput", &inputs.image);
    result.setToMap("PatternLimitInput", &inputs.limits);
    CheckPatternWrapper step(&pattern);
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    step.setTeachState(2);
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0);
    EXPECT_TRUE(storedVerdict(result));
}

TEST(CheckPatternWrapper, ThresholdsGoFirstAndTheirRefusalDoesNotStopTheRun)
{
    DistributionStability pattern;
    PatternInputs inputs;
    Result result;
    inputs.publish(result);
    CheckPatternWrapper step(&pattern);
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0);

    // Two thresholds against the three colours of the run before: refused,
    // the earlier three stay and serve the two new colours.
    inputs.colours = {cv::Scalar(100, 150, 200), cv::Scalar(1, 2, 3)};
    inputs.thresholds = {cv::Scalar(1, 1, 1), cv::Scalar(1, 1, 1)};
    inputs.limits = {0, 0};
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    EXPECT_EQ(pattern.getStatus(), 1);
    EXPECT_TRUE(storedVerdict(result));
}

TEST(CheckPatternWrapper, FirstRunWithColoursButNoThresholdsForThemFails)
{
    // Four colours: the thresholds are compared with no colours (three
    // needed) and taken, then the fourth colour has none.
    DistributionStability pattern;
    PatternInputs inputs;
    inputs.colours.push_back(cv::Scalar(1, 1, 1));
    Result result;
    inputs.publish(result);
    CheckPatternWrapper step(&pattern);
    const RecordingLogSink quiet;
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(),
              teachPrefix + "21DistributionStability: Error from DistributionStability::setPattern(cv::Mat "
                            "patternImg, PatternDataStorage *patternOut): Wrong number of thresholds");
    EXPECT_FALSE(result.contains("PatternOutput"));
}

TEST(CheckPatternWrapper, FailedTeachingPassesTheCheckUnitsStatusOn)
{
    ColorStability pattern;
    PatternInputs inputs;
    inputs.limits = {1, 2, 3, 4};
    Result result;
    inputs.publish(result);
    CheckPatternWrapper step(&pattern);
    const RecordingLogSink quiet;
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(), teachPrefix + "Wrong limits count");
    EXPECT_FALSE(result.contains("PatternOutput"));
}

TEST(CheckPatternWrapper, HostPatternReadsEveryInputAndIsHandedNoColours)
{
    HostPattern pattern;
    PatternInputs inputs;
    inputs.limits.clear();
    Result result;
    inputs.publish(result);
    CheckPatternWrapper step(&pattern);
    WrapperBase::runStep(&step, &result);
    step.setTeachState(1);
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    EXPECT_EQ(pattern.learnt, 1);
    EXPECT_EQ(pattern.measured, 1);

    const RecordingLogSink quiet;
    result.deleteFromMap("PatternColorInput");
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusMsg(),
              "I/O Error from CheckPatternWrapper: PatternColorInput is NULL - Additional error info: key missing");
    EXPECT_EQ(pattern.measured, 1);
}

TEST(CheckPatternWrapper, WithoutPatternEveryRunFails)
{
    const RecordingLogSink quiet;
    CounterSnapshot counts;
    {
        CheckPatternWrapper step(nullptr);
        PatternInputs inputs;
        for (int run = 0; run < 2; ++run) {
            Result result;
            inputs.publish(result);
            WrapperBase::runStep(&step, &result);
            EXPECT_EQ(result.getStatusFlag(), 1);
            EXPECT_EQ(result.getStatusMsg(), "Error from CheckPatternWrapper - Additional error info: Null pointer "
                                             "argument. Arithemtic operation can not be null.");
            EXPECT_FALSE(result.contains("PatternOutput"));
        }
    }
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

TEST(CheckPatternWrapper, EmptyLimitKeyFailsEveryRun)
{
    ColorStability pattern;
    PatternInputs inputs;
    Result result;
    inputs.publish(result);
    CheckPatternWrapper step(&pattern, "PatternInput", "", "", "", "PatternOutput");
    const RecordingLogSink quiet;
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(),
              "I/O Error from CheckPatternWrapper:  is NULL - Additional error info: Attempt to retrieve empty key");
}
