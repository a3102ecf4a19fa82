/*
 * Checks three small steps: one calls a host function with the attached Result, one publishes a
 * stored pointer under a second key, and one changes nothing. recordCall notes its calls in a
 * variable shared by the whole file, because a plain function pointer cannot carry state, and the
 * FunctionStep fixture clears it before each test. HostStore is an iResult of another class, used
 * to reach the function step's check of the store's type.
 */
#include "stagewell/Base/Result.h"
#include "stagewell/Models/CompositeWrapper.h"
#include "stagewell/Models/CopyWrapper.h"
#include "stagewell/Models/FuncWrapper.h"
#include "stagewell/Models/NopWrapper.h"
#include "support/LogCheck.h"
#include "support/RecordingLogSink.h"
#include "support/ScriptedStep.h"
#include "support/StepContract.h"

#include <gtest/gtest.h>

namespace
{
// What the host's function saw on its last call, and how often it was called.
struct FunctionCalls
{
    int count = 0;
    Result* seen = nullptr;
};
// A test that reads this has to use the FunctionStep fixture, or it would see the calls of earlier
// tests.
FunctionCalls calls;

void recordCall(Result* result)
{
    ++calls.count;
    calls.seen = result;
}

// A store of the host's own that is not a Result: it keeps only its flags.
class HostStore : public iResult
{
public:
    // The lookups answer consistently as an empty store, and whatever is stored is dropped. The
    // flags and message are real, since the test reads the outcome of the run from them.
    bool contains(QString) override { return false; }
    bool isNull(QString) override { return true; }
    void* getFromMap(QString) override { return nullptr; }
    void setToMap(QString, void*) override {}
    void deleteFromMap(QString) override {}
    int getStatusFlag() override { return status; }
    void setStatusFlag(int flag, QString msg) override
    {
        status = flag;
        message = msg;
    }
    void setFlowFlag(int flag) override { flow = flag; }
    int getFlowFlag() override { return flow; }
    QString getStatusMsg() override { return message; }

private:
    int status = 0;
    int flow = 0;
    QString message;
};

struct FunctionStep : testing::Test
{
    void SetUp() override { calls = FunctionCalls(); }
};
}

TEST(FunctionNopCopySteps, IdsAndCounts)
{
    // The id and the counter name are separate values: they agree for FuncWrapper, but differ for
    // NopWrapper and CopyWrapper.
    StepContract::expectIdAndCountsOf([] { return new FuncWrapper(recordCall); }, "FuncWrapper", "FuncWrapper", {});
    StepContract::expectIdAndCountsOf([] { return new NopWrapper; }, "10NopWrapper", "NopWrapper", {});
    StepContract::expectIdAndCountsOf([] { return new CopyWrapper("a", "b"); }, "anonymousWrapperId", "CopyWrapper",
                                      {});
}

TEST_F(FunctionStep, CallsTheFunctionOnceWithTheAttachedResult)
{
    Result result;
    FuncWrapper step(recordCall);
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.seen, &result);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);
}

TEST_F(FunctionStep, WithoutAFunctionFailsWithItsOwnWholeSentence)
{
    const RecordingLogSink quiet;
    Result result;
    FuncWrapper step(nullptr);
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusError);
    EXPECT_EQ(result.getStatusMsg(), "Function wrapper doesn't have setted pointer to function.");
}

TEST_F(FunctionStep, BodyEnteredAfterAStopDoesNotCallTheFunction)
{
    Result result;
    result.setStatusFlag(ResultStatusStopped, "");
    FuncWrapper step(recordCall);
    // The store is attached and the body called by hand, without runStep, so that the body itself
    // is entered although the run has already stopped.
    step.setData(&result);
    step.wrapperBody();
    EXPECT_EQ(calls.count, 0);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusStopped);
}

// Regression: the function takes a Result, and a store of another class
// used to reach it through a wrong pointer.
TEST_F(FunctionStep, OnAStoreThatIsNotAResultFailsWithoutCallingTheFunction)
{
    HostStore store;
    FuncWrapper step(recordCall);
    WrapperBase::runStep(&step, &store);
    EXPECT_EQ(calls.count, 0);
    EXPECT_EQ(store.getStatusFlag(), ResultStatusError);
    EXPECT_EQ(store.getStatusMsg(),
              "Error from FuncWrapper - Additional error info: The attached store is not a Result.");
}

TEST_F(FunctionStep, FunctionThatSetsTheFlowFlagEndsTheEnclosingList)
{
    ScriptedStep after;
    // The lambda captures nothing, so it converts to the plain function pointer that the step
    // takes.
    FuncWrapper step([](Result* result) { result->setFlowFlag(FlowBreak); });
    // The steps are locals of this test, so the list must not delete them.
    CompositeWrapper sequence(false);
    sequence.appendStep(&step)->appendStep(&after);
    Result result;
    WrapperBase::runStep(&sequence, &result);
    EXPECT_EQ(after.runs(), 0);
    // The flag is still set after the list has ended, so whoever ran the list can see it as well.
    EXPECT_EQ(result.getFlowFlag(), FlowBreak);
}

TEST(CopyWrapper, PublishesTheSameObjectUnderTheTargetKey)
{
    int object = 7;
    Result result;
    result.setToMap("a", &object);
    CopyWrapper step("a", "b");
    WrapperBase::runStep(&step, &result);
    // The address is compared, not the value: both keys lead to one object, and a change made
    // through either is seen through the other.
    EXPECT_EQ(result.getFromMap("b"), &object);
    EXPECT_EQ(result.getFromMap("a"), &object);
    EXPECT_EQ(object, 7);
}

TEST(CopyWrapper, AnAbsentSourceStoresNullWithTheResultsWarningOnly)
{
    RecordingLogSink log;
    Result result;
    CopyWrapper step("a", "b");
    WrapperBase::runStep(&step, &result);
    // The target key exists but holds null, and the status stays clear. A later step therefore has
    // to test the pointer, as the status does not tell it that the source was absent.
    EXPECT_TRUE(result.contains("b"));
    EXPECT_TRUE(result.isNull("b"));
    EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);
    ASSERT_EQ(log.records().size(), 1);
    // The one record comes from the Result's setToMap, so the copy step logs nothing itself.
    LogCheck::expectRecord(log.records()[0], LogLevel::Warning, "Base\\Result", "6Result", "setToMap", 75,
                           "NULL pointer set under key: b");
}

TEST(NopWrapper, LeavesTheResultUnchanged)
{
    int object = 3;
    Result result;
    result.setToMap("a", &object);
    NopWrapper step;
    WrapperBase::runStep(&step, &result);
    // Stored pointer, status, flow flag and message are checked one by one, as a step could
    // disturb any of them without the others.
    EXPECT_EQ(result.getFromMap("a"), &object);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);
    EXPECT_EQ(result.getFlowFlag(), FlowNone);
    EXPECT_EQ(result.getStatusMsg(), "");
}
