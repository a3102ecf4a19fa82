/*
 * Checks the three condition functions that drive the skin/fat and meat retry loops, which change
 * the loop variables as well as decide whether to go on. The first-pass flag makes an evaluation
 * clear the flag and keep the value; with the flag clear, an evaluation lowers the value while no
 * point is found and the limit is not reached. The tests run the conditions inside a real
 * WhileWrapper to record the value of each pass, and also call them directly to check single
 * decisions, failed key reads and runs that had already ended.
 */
#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/UnitModels/AnalysisKeys.h"
#include "carvanta/UnitModels/LoopConditions.h"
#include "samples/CounterSnapshot.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/FlowControl/Condition.h"
#include "stagewell/Models/FlowControl/WhileWrapper.h"
#include "support/ScriptedStep.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace
{
namespace Key = AnalysisKeys;

// The loop variables as the analysis publishes them, with the two points.
struct LoopVariables
{
    // Both flags start cleared, so a condition called directly on a new object acts as in a later
    // pass and may lower its value at once.
    bool skinFatFlag = false;
    int threshold = 0;
    bool meatFlag = false;
    int scale = 100;
    FindPointData fat;
    FindPointData meat;
    Result result;

    // Both points not found.
    LoopVariables()
    {
        fat.setPoint(cv::Point(-1, -1));
        meat.setPoint(cv::Point(-1, -1));
        // The result keeps pointers to the members above, so a copy of this object would still
        // work on the original's variables.
        Key::SkinFatFlag.publish(&result, &skinFatFlag);
        Key::CannyThreshSkinFat.publish(&result, &threshold);
        Key::MeatFlag.publish(&result, &meatFlag);
        Key::MeatScale.publish(&result, &scale);
        Key::FatPoint.publish(&result, &fat);
        Key::MeatPoint.publish(&result, &meat);
    }
};

using LoopCondition = bool (*)(iResult*);

// Runs a loop over the condition as the analysis does: the first-pass flag
// set and the value at its start; each pass records the value it ran at and
// finds the point when the value reaches findAt (never for 0).
std::vector<int> passes(LoopCondition condition, bool& flag, int& value, FindPointData& point, int start,
                        Result& result, int findAt)
{
    std::vector<int> values;
    // With the flag set, the first evaluation only clears it, so the first pass runs at start
    // itself and not one step below.
    flag = true;
    value = start;
    point.setPoint(cv::Point(-1, -1));
    // The callback captures by reference and reads value when the pass runs, after the condition
    // has lowered it.
    WhileWrapper loop(new Condition(condition), (new ScriptedStep)->onRun([&](iResult*) {
        values.push_back(value);
        // The match is exact, so findAt must be a value the loop lands on: from 34, findAt 28
        // gives passes at 34, 32, 30 and 28, while 29 would never be found.
        point.setPoint(value == findAt ? cv::Point(5, 7) : cv::Point(-1, -1));
    }),
                      true);
    WrapperBase::runStep(&loop, &result);
    return values;
}

std::vector<int> countDown(int from, int to, int step)
{
    std::vector<int> values;
    // Both ends are included: 34 down to 2 by 2 gives 17 values. The step must be positive or the
    // loop would not end.
    for (int v = from; v >= to; v -= step) {
        values.push_back(v);
    }
    return values;
}
}

TEST(SkinFatRetry, LowersTheThresholdByTwoDownToTwoWhileNoFatPointIsFound)
{
    for (int start : {34, 28, 22}) {
        LoopVariables v;
        const std::vector<int> run = passes(skinFatRetry, v.skinFatFlag, v.threshold, v.fat, start, v.result, 0);
        EXPECT_EQ(run, countDown(start, 2, 2)) << start;
        // The evaluation that ends the loop at the limit leaves the value alone, so it stays at 2
        // and does not drop to 0.
        EXPECT_EQ(v.threshold, 2);
        EXPECT_FALSE(v.skinFatFlag);
        EXPECT_EQ(v.result.getStatusFlag(), 0);
    }
}

TEST(SkinFatRetry, EndsAfterThePassThatFindsTheFatPoint)
{
    LoopVariables v;
    EXPECT_EQ(passes(skinFatRetry, v.skinFatFlag, v.threshold, v.fat, 34, v.result, 34), std::vector<int>{34});
    EXPECT_EQ(v.threshold, 34);
    // The same variables can be used again, because passes sets the flag, the value and the point
    // anew.
    EXPECT_EQ(passes(skinFatRetry, v.skinFatFlag, v.threshold, v.fat, 34, v.result, 28),
              (std::vector<int>{34, 32, 30, 28}));
    EXPECT_EQ(v.threshold, 28);
}

TEST(MeatRetry, LowersTheScaleByTenDownToFiftyWhileNoMeatPointIsFound)
{
    LoopVariables v;
    EXPECT_EQ(passes(meatRetry, v.meatFlag, v.scale, v.meat, 200, v.result, 0), countDown(200, 50, 10));
    EXPECT_EQ(passes(meatRetry, v.meatFlag, v.scale, v.meat, 100, v.result, 0), countDown(100, 50, 10));
    EXPECT_EQ(v.scale, 50);
    // The find ends the list at 90, after 12 passes, well before the limit of 50.
    EXPECT_EQ(passes(meatRetry, v.meatFlag, v.scale, v.meat, 200, v.result, 90), countDown(200, 90, 10));
}

namespace
{
struct PointCase
{
    const char* title;
    cv::Point point;
    // Whether skinFatRetry and meatRetry take the point as not found and
    // lower the value.
    bool retries;
    // Whether meatFallback goes on to its flag.
    bool fallsBack;

    friend void PrintTo(const PointCase& c, std::ostream* os) { *os << c.title; }
};

class LoopConditionPoint : public testing::TestWithParam<PointCase>
{
};
}

// A loop counts a point as found only when neither coordinate is -1; the
// fallback starts only for (-1, -1).
INSTANTIATE_TEST_SUITE_P(Points, LoopConditionPoint,
                         testing::Values(PointCase{"not found", {-1, -1}, true, true},
                                         PointCase{"x -1", {-1, 7}, true, false},
                                         PointCase{"y -1", {7, -1}, true, false},
                                         PointCase{"found", {7, 9}, false, false},
                                         PointCase{"origin", {0, 0}, false, false}));

TEST_P(LoopConditionPoint, DecidesOnTheLaterEvaluations)
{
    const PointCase& c = GetParam();
    LoopVariables v;
    // 20 and 80 lie above the limits 2 and 50, so only the point decides whether a value is
    // lowered.
    v.threshold = 20;
    v.scale = 80;
    v.fat.setPoint(c.point);
    v.meat.setPoint(c.point);
    EXPECT_EQ(skinFatRetry(&v.result), c.retries);
    EXPECT_EQ(v.threshold, c.retries ? 18 : 20);
    EXPECT_EQ(meatRetry(&v.result), c.retries);
    EXPECT_EQ(v.scale, c.retries ? 70 : 80);
    EXPECT_EQ(meatFallback(&v.result), c.fallsBack);
    // Both meat conditions work on the same scale. For (-1, -1) meatRetry lowers 80 to 70 and the
    // fallback then sets 100; for (-1, 7) the fallback declines and the 70 stays.
    EXPECT_EQ(v.scale, c.fallsBack ? 100 : (c.retries ? 70 : 80));
    EXPECT_EQ(v.result.getStatusFlag(), 0);
}

TEST(MeatFallback, ClearsAStillSetFlagFirstThenRestartsTheScale)
{
    LoopVariables v;
    // A set flag costs the fallback one extra call: the first returns true but only clears the
    // flag, and the scale moves from 50 to 100 on the second.
    v.meatFlag = true;
    v.scale = 50;
    EXPECT_TRUE(meatFallback(&v.result));
    EXPECT_FALSE(v.meatFlag);
    EXPECT_EQ(v.scale, 50);
    EXPECT_TRUE(meatFallback(&v.result));
    EXPECT_EQ(v.scale, 100);
}

// After the first meat loop found nothing at 200..50, the fallback restarts
// at 100 and the second loop's first evaluation lowers it to 90: passes at
// 90 down to 50.
TEST(MeatFallback, RunsTheSecondListAtNinetyDownToFifty)
{
    LoopVariables v;
    // Leaves the scale at 50 and the flag cleared, so the single fallback call that follows goes
    // straight to restarting the scale.
    passes(meatRetry, v.meatFlag, v.scale, v.meat, 200, v.result, 0);
    ASSERT_TRUE(meatFallback(&v.result));
    std::vector<int> second;
    // The loop is built directly because passes would set the flag again, and the first pass would
    // then run at 100 instead of 90.
    WhileWrapper loop(new Condition(meatRetry), (new ScriptedStep)->onRun([&](iResult*) { second.push_back(v.scale); }),
                      true);
    WrapperBase::runStep(&loop, &v.result);
    EXPECT_EQ(second, countDown(90, 50, 10));
}

namespace
{
struct StopCase
{
    const char* title;
    LoopCondition condition;
    QString key;
    bool removeKey; // else the key holds NULL
    const char* message;

    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.title; }
};

class LoopConditionStop : public testing::TestWithParam<StopCase>
{
};
}

// An absent or NULL loop variable ends the loop and fails the run, as the
// conditions' key reads do.
INSTANTIATE_TEST_SUITE_P(
    Keys, LoopConditionStop,
    testing::Values(
        StopCase{"skin/fat flag absent", skinFatRetry, Key::SkinFatFlag, true, "Condition key SkinFatFlag missing"},
        StopCase{"fat point absent", skinFatRetry, Key::FatPoint, true, "Condition key FatPoint missing"},
        StopCase{"fat point NULL", skinFatRetry, Key::FatPoint, false, "Condition NULL data pointer on key FatPoint"},
        StopCase{"threshold NULL", skinFatRetry, Key::CannyThreshSkinFat, false,
                 "Condition NULL data pointer on key CannyThreshSkinFat"},
        StopCase{"meat point absent", meatRetry, Key::MeatPoint, true, "Condition key MeatPoint missing"},
        StopCase{"scale NULL", meatRetry, Key::MeatScale, false, "Condition NULL data pointer on key MeatScale"},
        StopCase{"fallback meat point NULL", meatFallback, Key::MeatPoint, false,
                 "Condition NULL data pointer on key MeatPoint"},
        StopCase{"fallback flag absent", meatFallback, Key::MeatFlag, true, "Condition key MeatFlag missing"},
        StopCase{"fallback scale absent", meatFallback, Key::MeatScale, true, "Condition key MeatScale missing"}));

TEST_P(LoopConditionStop, EndsTheLoopOnAMissingValue)
{
    const StopCase& c = GetParam();
    // The defaults let each condition get as far as the key under test: with no point found and
    // the flags clear, the retry goes on to its threshold or scale, and the fallback to its flag
    // and then its scale.
    LoopVariables v;
    v.threshold = 20;
    v.scale = 80;
    // A removed key and a key holding NULL are different failures, each with its own message.
    if (c.removeKey) {
        v.result.deleteFromMap(c.key);
    } else {
        v.result.setToMap(c.key, nullptr);
    }
    EXPECT_FALSE(c.condition(&v.result));
    EXPECT_EQ(v.result.getStatusFlag(), 1);
    EXPECT_EQ(v.result.getStatusMsg(), c.message);
}

TEST(LoopConditions, AreFalseOnceTheRunFailedOrStopped)
{
    for (int flag : {1, 2}) {
        for (LoopCondition condition : {skinFatRetry, meatRetry, meatFallback}) {
            LoopVariables v;
            // Both flags are set so that a condition which still did its work would give itself
            // away by clearing one.
            v.skinFatFlag = true;
            v.meatFlag = true;
            v.result.setStatusFlag(flag, "earlier");
            EXPECT_FALSE(condition(&v.result));
            EXPECT_TRUE(v.skinFatFlag);
            EXPECT_TRUE(v.meatFlag);
            EXPECT_EQ(v.result.getStatusMsg(), "earlier");
        }
    }
}
