/*
 * Runs a step that teaches an image pattern and later measures against it, using both shipped
 * patterns and a counting one. Each test publishes addresses of its inputs in a Result, hands step
 * and Result to WrapperBase::runStep, then reads back the status, the message and the verdict
 * under the output key. The teach state decides what a run does: a new step is in state 0 and
 * teaches, and the tests raise the state to have it measure. The contract rows share one set of
 * inputs and two static patterns, while the single tests build their own.
 */
#include "lumivex/Base/Unit.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Patterns/ColorStability.h"
#include "lumivex/Patterns/DistributionStability.h"
#include "lumivex/Patterns/iPattern.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/CheckPatternWrapper.h"
#include "samples/CounterSnapshot.h"
#include "support/RecordingLogSink.h"
#include "support/ContractValues.h"
#include "support/StepContract.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <string>
#include <vector>

namespace
{
using Colours = std::vector<cv::Scalar>;

// Text of the two outer layers, step and check unit, which comes before the pattern's own message.
// expectTeachingFails appends the rest, so rewording either layer breaks every test that uses that
// helper.
const QString teachPrefix =
    "Error from CheckPatternWrapper - Additional error info: 12CheckPattern: Error from "
    "CheckPattern::createPattern(cv::Mat pattern, std::vector<double> limits): ";

// What a tree publishes for the step, under the default keys or the own
// keys of the six-argument constructor.
struct PatternInputs
{
    ImgOpenCV image;
    std::vector<double> limits;
    Colours colours;
    Colours thresholds;

    PatternInputs() { reset(); }

    // The counts match on purpose: three limits, three colours, three thresholds. Every pixel
    // equals the first colour, so the other two colours, much further off than the threshold of 5,
    // match no pixel.
    void reset()
    {
        image.setImg(cv::Mat(6, 8, CV_8UC3, cv::Scalar(100, 150, 200)));
        limits = {0, 0, 0};
        colours = {cv::Scalar(100, 150, 200), cv::Scalar(10, 20, 30), cv::Scalar(0, 0, 250)};
        thresholds = {cv::Scalar(5, 5, 5), cv::Scalar(5, 5, 5), cv::Scalar(5, 5, 5)};
    }

    // Stores addresses, not values: this object must outlive the runs on the Result, and a later
    // change to a field reaches the next run without publishing again. The keys are taken by
    // position (image, limits, colours, thresholds), so a list needs four entries in that order.
    void publish(Result& result, const QStringList& keys = defaultKeys())
    {
        result.setToMap(keys[0], &image);
        result.setToMap(keys[1], &limits);
        result.setToMap(keys[2], &colours);
        result.setToMap(keys[3], &thresholds);
    }

    static QStringList defaultKeys()
    {
        return {"PatternInput", "PatternLimitInput", "PatternColorInput", "PatternColorThresholdInput"};
    }
};

using Fresh = ContractValues<PatternInputs>;

const QStringList ownKeys{"Img", "Lim", "Col", "Thr"};

// Resets the shared values first, so that nothing changed by an earlier row is published. It must
// fill the same instance that expectFresh reads.
void publishUnderOwnKeys(Result& result)
{
    Fresh::values().reset();
    Fresh::values().publish(result, ownKeys);
}

// Shows that a run left its inputs alone by comparing the shared values with a newly built set. An
// infinity norm of 0.0 means that no channel of any pixel differs.
void expectFresh()
{
    const PatternInputs fresh;
    const PatternInputs& published = Fresh::values();
    EXPECT_EQ(cv::norm(*published.image.getDataConst(), *fresh.image.getDataConst(), cv::NORM_INF), 0.0);
    EXPECT_EQ(published.limits, fresh.limits);
    EXPECT_EQ(published.colours, fresh.colours);
    EXPECT_EQ(published.thresholds, fresh.thresholds);
}

// Patterns the contract rows' steps use; a step does not own its pattern.
ColorStability& sharedColour()
{
    // Built on the first call and kept until the program ends, so it outlives each step that
    // points to it. What one row teaches it is still there for the next.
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
    // Reports success on every call, because the counter is raised before it is compared with 0.
    // The image and the storage are ignored.
    bool setPattern(cv::Mat, PatternDataStorage*) override { return ++learnt > 0; }
    bool getSimilarity(cv::Mat, PatternDataStorage*) override { return ++measured > 0; }
    int learnt = 0;
    int measured = 0;
};

// Use it only after a run that stored a verdict under the default output key, since the pointer is
// dereferenced without a check.
bool storedVerdict(Result& result)
{
    return *static_cast<bool*>(result.getFromMap("PatternOutput"));
}

// One teaching run over the inputs that the check unit refuses.
void expectTeachingFails(iPattern& pattern, PatternInputs& inputs, const QString& message)
{
    Result result;
    inputs.publish(result);
    // The step is new and so in teach state 0, which makes the single run below a teaching run.
    CheckPatternWrapper step(&pattern);
    const RecordingLogSink quiet;
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg().toStdString(), (teachPrefix + message).toStdString());
    EXPECT_FALSE(result.contains("PatternOutput"));
}
}

// The Colour row names only two inputs because a step with that pattern does without colours and
// thresholds. The OwnKeys row needs its own publisher, since its step looks under the names given
// to the constructor and not under the default ones.
STEP_CONTRACT_TESTS(
    CheckPatternStepContract,
    StepContract{"Distribution", "CheckPatternWrapper", "CheckPatternWrapper", "CheckPattern",
                 PatternInputs::defaultKeys(), {"PatternOutput"},
                 [] { return new CheckPatternWrapper(&sharedDistribution()); }, Fresh::publishFresh, expectFresh},
    StepContract{"Colour", "CheckPatternWrapper", "CheckPatternWrapper", "CheckPattern",
                 {"PatternInput", "PatternLimitInput"}, {"PatternOutput"},
                 [] { return new CheckPatternWrapper(&sharedColour()); }, Fresh::publishFresh, expectFresh},
    StepContract{"OwnKeys", "CheckPatternWrapper", "CheckPatternWrapper", "CheckPattern", ownKeys, {"Out"},
                 [] { return new CheckPatternWrapper(&sharedDistribution(), "Img", "Lim", "Col", "Thr", "Out"); },
                 publishUnderOwnKeys, expectFresh});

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
    // Only the address is kept, to show below that teaching and checking store different bools.
    const void* taught = result.getFromMap("PatternOutput");

    step.setTeachState(1);
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    EXPECT_TRUE(storedVerdict(result));
    auto* verdict = static_cast<bool*>(result.getFromMap("PatternOutput"));
    EXPECT_NE(verdict, taught);

    // A different colour moves the share of the first colour's band.
    inputs.image.setImg(cv::Mat(6, 8, CV_8UC3, cv::Scalar(10, 20, 30)));
    // The Result still holds the address of inputs.image, so the new pixels are seen without
    // publishing. All 48 pixels are now (10, 20, 30), which is 90 off the first colour in the
    // first channel against a threshold of 5, so that colour's share drops from everything to
    // nothing and the zero limits reject it.
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(result.getStatusFlag(), 0);
    // The check's bool is reused from run to run, so a pointer fetched earlier shows the newest
    // verdict.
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
    // The first test measures in state 1; state 2 must give a true verdict for the unchanged image
    // as well.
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
    // The teach state was never raised, so this run teaches again, now with two colours.
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 0) << result.getStatusMsg().toStdString();
    // The refusal shows only in the pattern's own status; the Result stays at 0 and the verdict is
    // still stored.
    EXPECT_EQ(pattern.getStatus(), 1);
    EXPECT_TRUE(storedVerdict(result));
}

// In the test before, three kept thresholds cover two colours and the run goes on. Here three
// thresholds meet four colours, so setPattern itself fails and the run with it.
TEST(CheckPatternWrapper, FirstRunWithColoursButNoThresholdsForThemFails)
{
    // Four colours: the thresholds are compared with no colours (three
    // needed) and taken, then the fourth colour has none.
    DistributionStability pattern;
    PatternInputs inputs;
    inputs.colours.push_back(cv::Scalar(1, 1, 1));
    expectTeachingFails(pattern, inputs,
                        "21DistributionStability: Error from DistributionStability::setPattern(cv::Mat patternImg, "
                        "PatternDataStorage *patternOut): Wrong number of thresholds");
}

TEST(CheckPatternWrapper, FailedTeachingPassesTheCheckUnitsStatusOn)
{
    ColorStability pattern;
    PatternInputs inputs;
    // Four limits, where the same pattern accepts three in the tests above.
    inputs.limits = {1, 2, 3, 4};
    expectTeachingFails(pattern, inputs, "Wrong limits count");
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
    // The first run only teaches and the second only measures, so each counter stands at 1. The
    // empty limits list is no obstacle.
    EXPECT_EQ(pattern.learnt, 1);
    EXPECT_EQ(pattern.measured, 1);

    const RecordingLogSink quiet;
    // Although this pattern has no use for colours, the step insists on the key. The count of 1
    // below shows that the failed read stops the run before the pattern is called.
    result.deleteFromMap("PatternColorInput");
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusMsg(),
              "I/O Error from CheckPatternWrapper: PatternColorInput is NULL - Additional error info: key missing");
    EXPECT_EQ(pattern.measured, 1);
}

TEST(CheckPatternWrapper, WithoutPatternEveryRunFails)
{
    const RecordingLogSink quiet;
    // Taken before the inner scope opens and compared after it closes, so the step and the Results
    // must be gone by then.
    CounterSnapshot counts;
    {
        CheckPatternWrapper step(nullptr);
        PatternInputs inputs;
        for (int run = 0; run < 2; ++run) {
            // Each run gets a new Result; on a reused one the first failure would still be set and
            // could hide what the second run does.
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
    // The image is published and this pattern needs neither colours nor thresholds, so the limit
    // key is the one that makes the run fail.
    CheckPatternWrapper step(&pattern, "PatternInput", "", "", "", "PatternOutput");
    const RecordingLogSink quiet;
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(),
              "I/O Error from CheckPatternWrapper:  is NULL - Additional error info: Attempt to retrieve empty key");
}
