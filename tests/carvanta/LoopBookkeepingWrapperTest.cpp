/*
 * Checks the two steps that keep a retry loop's variables: one sets the loop's start values, the
 * other copies the search value when a point is found. The steps reach the variables through
 * pointers published in a Result map, so a test runs a step and then reads the plain members of
 * LoopValues. Each step is tested alone first, and then both run in a hand-written skin/fat loop,
 * where the store step keeps its state from one loop to the next.
 */
#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/SetupData.h"
#include "carvanta/Wrappers/StoreFirstFindWrapper.h"
#include "carvanta/Wrappers/WhileStartWrapper.h"
#include "stagewell/Base/Result.h"
#include "support/ContractValues.h"
#include "support/NamedByTitle.h"
#include "support/StepContract.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace
{
const cv::Point found(150, 60);
const cv::Point missing(-1, -1);

// The loop variables as the pipeline publishes them, with the setting
// values and the fat point of a pass.
struct LoopValues
{
    bool flag = false;
    int value = 7;
    int first = -1;
    SetupData setup{};
    FindPointData point;

    // The map holds the addresses of these members, so the object must stay in place and outlive
    // every step run on the result.
    void publish(Result& result)
    {
        result.setToMap("SkinFatFlag", &flag);
        result.setToMap("CannyThreshSkinFat", &value);
        result.setToMap("CannyThreshSkinFatFirst", &first);
        result.setToMap("setupData", &setup);
        result.setToMap("FatPoint", &point);
    }

    // Fresh values with a found point, so that a step that ran would change them.
    void reset()
    {
        // 7 and -1 are none of the start values 34, 28, 22, 200 and 100, so a write by the start
        // step shows. With the found point, a store step that ran would copy 7 over the -1.
        flag = false;
        value = 7;
        first = -1;
        setup.value4 = 100.0;
        point.setPoint(found);
    }
};

using Fresh = ContractValues<LoopValues>;

void expectFresh()
{
    EXPECT_FALSE(Fresh::values().flag);
    EXPECT_EQ(Fresh::values().value, 7);
    EXPECT_EQ(Fresh::values().first, -1);
}

WhileStartWrapper* skinFatStart()
{
    return new WhileStartWrapper("SkinFatFlag", "CannyThreshSkinFat", "CannyThreshSkinFatFirst", "setupData", true);
}

StoreFirstFindWrapper* skinFatStore()
{
    return new StoreFirstFindWrapper("CannyThreshSkinFat", "FatPoint", "CannyThreshSkinFatFirst");
}
}

// The key lists repeat the factories' constructor arguments in the same order, so a renamed key
// has to change in the factory, here and in publish.
STEP_CONTRACT_TESTS(
    LoopBookkeepingContract,
    StepContract{"WhileStart", "WhileStartWrapper", "WhileStartWrapper", "",
                 {"SkinFatFlag", "CannyThreshSkinFat", "CannyThreshSkinFatFirst", "setupData"}, {}, skinFatStart,
                 Fresh::publishFresh, expectFresh},
    StepContract{"StoreFirstFind", "StoreFirstFindWrapper", "StoreFirstFindWrapper", "",
                 {"CannyThreshSkinFat", "FatPoint", "CannyThreshSkinFatFirst"}, {}, skinFatStore,
                 Fresh::publishFresh, expectFresh});

namespace
{
struct StartCase
{
    const char* title;
    double setting;
    bool skinFatMode;
    int start;

    // GoogleTest picks this up to print a parameter by its title in failure messages.
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.title; }
};

class WhileStartValues : public testing::TestWithParam<StartCase>
{
};
}

TEST_P(WhileStartValues, MarksTheFirstPassAndStartsBothValues)
{
    LoopValues v;
    // Stays at 100 while value4 varies, so a step reading value1 instead would give the start for
    // 100 in every case and fail at 110 and 120.
    v.setup.value1 = 100.0;
    v.setup.value4 = GetParam().setting;
    Result result;
    v.publish(result);
    WhileStartWrapper step("SkinFatFlag", "CannyThreshSkinFat", "CannyThreshSkinFatFirst", "setupData",
                           GetParam().skinFatMode);
    WrapperBase::runStep(&step, &result);

    EXPECT_EQ(result.getStatusFlag(), 0);
    EXPECT_EQ(result.getStatusMsg(), "");
    EXPECT_TRUE(v.flag);
    EXPECT_EQ(v.value, GetParam().start);
    EXPECT_EQ(v.first, GetParam().start);
    // The step must write through the published pointer; a new pointer in the map would cut off
    // the other holders of the old one.
    EXPECT_EQ(result.getFromMap("CannyThreshSkinFat"), &v.value);
}

// The setting is matched exactly: 100.5 gets the same starts as 120, not those of 100. NaN equals
// nothing and so falls to the same last choice, 22 or 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, WhileStartValues,
    testing::Values(StartCase{"SkinFatAt100", 100.0, true, 34}, StartCase{"MeatAt100", 100.0, false, 200},
                    StartCase{"SkinFatAt110", 110.0, true, 28}, StartCase{"MeatAt110", 110.0, false, 200},
                    StartCase{"SkinFatAt120", 120.0, true, 22}, StartCase{"MeatAt120", 120.0, false, 100},
                    StartCase{"SkinFatNear100", 100.5, true, 22}, StartCase{"MeatNear100", 100.5, false, 100},
                    StartCase{"SkinFatNaN", std::numeric_limits<double>::quiet_NaN(), true, 22},
                    StartCase{"MeatNaN", std::numeric_limits<double>::quiet_NaN(), false, 100}),
    NamedByTitle());

TEST(StoreFirstFindWrapper, CopiesTheValueOnceUntilAMissArmsItAgain)
{
    struct Pass
    {
        cv::Point point;
        int value;
        int firstAfter;
    };
    const std::vector<Pass> passes = {
        {found, 30, 30},              // armed after construction
        {found, 28, 30},              // disarmed
        {cv::Point(-1, 5), 26, 30},   // a miss: nothing copied, armed again
        {cv::Point(5, -1), 24, 30},   // a miss too
        {found, 22, 22},              // the find after the misses
        {found, 20, 22},
    };
    LoopValues v;
    // Differs from the first pass's 30, so the copy in that pass can be seen.
    v.first = 34;
    Result result;
    v.publish(result);
    // One step object has to serve all passes, because whether the next find is copied is
    // remembered inside the step.
    StoreFirstFindWrapper step("CannyThreshSkinFat", "FatPoint", "CannyThreshSkinFatFirst");
    for (const Pass& pass : passes) {
        v.point.setPoint(pass.point);
        v.value = pass.value;
        WrapperBase::runStep(&step, &result);
        EXPECT_EQ(v.first, pass.firstAfter) << "value " << pass.value;
        EXPECT_EQ(v.value, pass.value);
        EXPECT_EQ(v.point.getPoint(), pass.point);
    }
    EXPECT_EQ(result.getStatusFlag(), 0);
}

namespace
{
// The skin/fat loop as the pipeline runs it: the start, then passes at a
// threshold lowered by 2 while the fat point is missing and the threshold
// is above 2. The pass's finder finds the point from findAt down.
void runSkinFatLoop(Result& result, LoopValues& v, StoreFirstFindWrapper& store, int findAt)
{
    WhileStartWrapper start("SkinFatFlag", "CannyThreshSkinFat", "CannyThreshSkinFatFirst", "setupData", true);
    WrapperBase::runStep(&start, &result);
    // No loop condition runs in this loop, so the first-pass flag is cleared by hand.
    v.flag = false;
    while (true) {
        v.point.setPoint(v.value <= findAt ? found : missing);
        WrapperBase::runStep(&store, &result);
        // Tested after the store step, so the store also sees the last pass. From 34 in steps of 2
        // the value lands exactly on 2 and is not lowered further.
        if (v.point.getPoint() == found || v.value <= 2) {
            return;
        }
        v.value -= 2;
    }
}
}

TEST(LoopBookkeeping, ValueAndFirstCopyAgreeWheneverALoopEndsWithAFind)
{
    struct Loop
    {
        const char* title;
        // Highest threshold at which the point is found: 100 finds it at the start value 34, -100
        // at no value reached.
        int findAt;
        int value;
        int first;
    };
    // One store step serves every loop, as it serves both images.
    const Loop loops[] = {
        {"found in the first pass", 100, 34, 34},
        {"found after misses, the step disarmed before", 30, 30, 30},
        {"never found", -100, 2, 34},
        {"found in the first pass, the step armed before", 100, 34, 34},
    };
    LoopValues v;
    v.setup.value4 = 100.0;
    Result result;
    v.publish(result);
    StoreFirstFindWrapper store("CannyThreshSkinFat", "FatPoint", "CannyThreshSkinFatFirst");
    for (const Loop& loop : loops) {
        // In the second loop the store begins disarmed; the misses at 34 and 32 arm it, so the
        // find at 30 is copied. In the third nothing is copied, and first keeps the 34 written by
        // the start step.
        runSkinFatLoop(result, v, store, loop.findAt);
        EXPECT_EQ(v.value, loop.value) << loop.title;
        EXPECT_EQ(v.first, loop.first) << loop.title;
    }
    EXPECT_EQ(result.getStatusFlag(), 0);
}
