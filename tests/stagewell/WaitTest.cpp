#include "stagewell/Base/Result.h"
#include "stagewell/Models/FlowControl/Condition.h"
#include "stagewell/Models/FlowControl/ConditionPassOnce.h"
#include "stagewell/Models/FlowControl/ConditionResultFlag.h"
#include "stagewell/Models/FlowControl/WaitForConditionWrapper.h"
#include "stagewell/Models/FlowControl/WaitForKeyWrapper.h"
#include "stagewell/Models/FlowControl/WaitForTimeWrapper.h"
#include "support/RecordingLogSink.h"
#include "support/StepContract.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <QList>

#include <memory>

namespace
{
// Hands out a script of key codes, -1 once it runs out, and records the
// delay of every ask.
struct ScriptedKeys
{
    QList<int> keys;
    QList<int> delays;

    WaitForKeyWrapper::KeySource source()
    {
        return [this](int milliseconds) {
            delays.append(milliseconds);
            return keys.isEmpty() ? -1 : keys.takeFirst();
        };
    }
};

// A condition that holds from its n-th evaluation on.
Condition* holdsAtEvaluation(int n, int* evaluations)
{
    return new Condition([n, evaluations](iResult*) { return ++*evaluations >= n; });
}
}

// The condition wait owns its condition; the others own nothing.
TEST(WaitSteps, IdsAndCounts)
{
    StepContract::expectIdAndCountsOf([] { return new WaitForConditionWrapper(new ConditionPassOnce); },
                                      "WaitForConditionWrapper", "WaitForConditionWrapper", {"ConditionPassOnce"});
    StepContract::expectIdAndCountsOf([] { return new WaitForKeyWrapper(113, 500); }, "17WaitForKeyWrapper",
                                      "WaitForKeyWrapper", {});
    StepContract::expectIdAndCountsOf([] { return new WaitForTimeWrapper(0); }, "WaitForTimeWrapper",
                                      "WaitForTimeWrapper", {});
}

TEST(WaitForTimeWrapper, ZeroNegativeAndShortWaitsReturnAndChangeNothing)
{
    for (int wait : {0, -5, 2}) {
        SCOPED_TRACE(wait);
        Result result;
        WaitForTimeWrapper step(wait);
        WrapperBase::runStep(&step, &result);
        EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);
        EXPECT_EQ(result.getFlowFlag(), FlowNone);
    }
}

TEST(WaitForConditionWrapper, EvaluatesUntilTheConditionHoldsAndChangesNothing)
{
    int evaluations = 0;
    Result result;
    WaitForConditionWrapper step(holdsAtEvaluation(5, &evaluations));
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(evaluations, 5);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);
    EXPECT_EQ(result.getFlowFlag(), FlowNone);

    WaitForConditionWrapper once(new ConditionPassOnce);
    WrapperBase::runStep(&once, &result);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);
}

TEST(WaitForConditionWrapper, WithoutAConditionFails)
{
    const RecordingLogSink quiet;
    Result result;
    WaitForConditionWrapper step(nullptr);
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusError);
    EXPECT_EQ(result.getStatusMsg(), "Error from WaitForConditionWrapper - Additional error info: Condition is NULL.");
    EXPECT_EQ(step.getID(), "WaitForConditionWrapper");
}

TEST(WaitForConditionWrapper, WithoutAResultEvaluatesNothing)
{
    int evaluations = 0;
    WaitForConditionWrapper step(holdsAtEvaluation(1, &evaluations));
    step.wrapperBody();
    EXPECT_EQ(evaluations, 0);
}

// Regression: a condition that fails the run stays false for ever, and the
// wait used to spin on it without end.
TEST(WaitForConditionWrapper, AConditionThatFailsTheRunEndsTheWaitWithItsMessage)
{
    const RecordingLogSink quiet;
    Result result;
    WaitForConditionWrapper step(new ConditionResultFlag("ready", true));
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusError);
    EXPECT_EQ(result.getStatusMsg(), "Condition key ready missing");
}

TEST(WaitForKeyWrapper, WithATimeOutReturnsOnTheAwaitedKeyAskingForTheRestOfTheTime)
{
    ScriptedKeys script{{5, 7, 113}, {}};
    Result result;
    WaitForKeyWrapper step(113, 60000);
    step.setKeySource(script.source());
    WrapperBase::runStep(&step, &result);
    ASSERT_EQ(script.delays.size(), 3);
    for (int delay : script.delays) {
        EXPECT_GT(delay, 0);
        EXPECT_LE(delay, 60000);
    }
    EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);
}

TEST(WaitForKeyWrapper, ATimeOutEndsTheWaitSilently)
{
    ScriptedKeys script;
    Result result;
    WaitForKeyWrapper step(113, 2);
    step.setKeySource(script.source());
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);
    EXPECT_EQ(result.getStatusMsg(), "");
}

TEST(WaitForKeyWrapper, WithoutATimeOutIgnoresOtherKeysAndEscapeReturnsWhenAwaited)
{
    for (int awaited : {113, 27}) {
        SCOPED_TRACE(awaited);
        ScriptedKeys script{{5, 200, awaited}, {}};
        Result result;
        WaitForKeyWrapper step(awaited, 0);
        step.setKeySource(script.source());
        WrapperBase::runStep(&step, &result);
        EXPECT_EQ(script.delays, (QList<int>{0, 0, 0}));
        EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);
    }
}

// Waits without time-out for key 113 while Escape is pressed.
void pressEscapeWhileWaitingFor113()
{
    ScriptedKeys script{{5, 27}, {}};
    Result result;
    WaitForKeyWrapper step(113, -1);
    step.setKeySource(script.source());
    WrapperBase::runStep(&step, &result);
}

TEST(WaitForKeyWrapperDeathTest, WithoutATimeOutEscapeEndsTheProcessWithCode1)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(pressEscapeWhileWaitingFor113(), testing::ExitedWithCode(1), "");
}

// Regression: with no window open, a wait without time-out gets -1 at once
// on every ask and used to spin for ever.
TEST(WaitForKeyWrapper, WithoutATimeOutAndWithoutAWindowFailsInsteadOfSpinning)
{
    const RecordingLogSink quiet;
    const QString message =
        "Error from 17WaitForKeyWrapper - Additional error info: No display window is open to take the awaited key.";
    ScriptedKeys script{{5}, {}};
    Result scripted;
    WaitForKeyWrapper step(113, 0);
    step.setKeySource(script.source());
    WrapperBase::runStep(&step, &scripted);
    EXPECT_EQ(script.delays.size(), 2);
    EXPECT_EQ(scripted.getStatusFlag(), ResultStatusError);
    EXPECT_EQ(scripted.getStatusMsg(), message);

    // The default source, OpenCV's own, with no window open.
    Result real;
    WaitForKeyWrapper opencv(113, 0);
    WrapperBase::runStep(&opencv, &real);
    EXPECT_EQ(real.getStatusMsg(), message);
}

// Without a display no window can take a key, and the wait never touches
// Qt's platform, which would end the process: without a time-out it fails at
// once with its message, with one it ends silently when the time is over.
TEST(WaitForKeyWrapperDeathTest, WithoutADisplayTheWaitsEndAndTheProcessGoesOn)
{
    ChildProcess::expectToSeeWithoutDisplay([] {
        const RecordingLogSink quiet;
        Result untimed;
        WaitForKeyWrapper withoutLimit(113, 0);
        WrapperBase::runStep(&withoutLimit, &untimed);
        Result timed;
        WaitForKeyWrapper brief(113, 20);
        WrapperBase::runStep(&brief, &timed);
        const auto flagAndMessage = [](Result& r) {
            return QString::number(r.getStatusFlag()) + " " + r.getStatusMsg();
        };
        return ChildProcess::Seen{flagAndMessage(untimed) + " | " + flagAndMessage(timed),
                                    "1 Error from 17WaitForKeyWrapper - Additional error info: No display window is "
                                    "open to take the awaited key. | 0 "};
    });
}
