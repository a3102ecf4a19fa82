/*
 * Runs lists of steps through CompositeWrapper on one Result and checks which steps did their
 * work, in what order, and who deletes them. Two things can cut a list short: a failed status
 * makes the later steps do nothing, and a pending flow flag ends the list, but only after a
 * flow-control step. The flag is left set for whoever runs the sequence. The fixture covers
 * sequences that do not own their steps; separate tests cover ownership and how real steps behave
 * under a pending flag.
 */
#include "samples/CounterSnapshot.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/CompositeWrapper.h"
#include "stagewell/Models/CopyWrapper.h"
#include "stagewell/Models/FlowControl/ConditionPassOnce.h"
#include "stagewell/Models/FlowControl/WaitForConditionWrapper.h"
#include "stagewell/Models/FlowControl/WaitForKeyWrapper.h"
#include "stagewell/Models/FlowControl/WaitForTimeWrapper.h"
#include "stagewell/Models/FuncWrapper.h"
#include "stagewell/Models/NopWrapper.h"
#include "support/NamedByTitle.h"
#include "support/RecordedStep.h"
#include "support/RecordingLogSink.h"
#include "support/ScriptedFlowStep.h"
#include "support/ScriptedStep.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>

namespace
{
// Runs a sequence of its own steps on one Result.
struct SequenceFixture : testing::Test
{
    Result result;
    // Built as non-owning, because the fixture deletes the steps itself; an owning sequence would
    // delete them a second time.
    CompositeWrapper sequence{false};
    QList<ScriptedStep*> steps;

    ~SequenceFixture() override { qDeleteAll(steps); }

    // Hands the step back so that a test can script it in the same expression. Each step may be
    // added only once, since the destructor deletes every entry of the list.
    ScriptedStep* add(ScriptedStep* step)
    {
        steps.append(step);
        sequence.appendStep(step);
        return step;
    }
    // The Result has to be set before exec. It is the same one on every call, so flags and status
    // carry over into a second pass.
    void run()
    {
        sequence.setData(&result);
        sequence.exec();
    }
    // Counts follow the order of the fixture's list, which also holds steps that were never put
    // into the sequence.
    QList<int> runs() const
    {
        QList<int> counts;
        for (ScriptedStep* step : steps) {
            counts.append(step->runs());
        }
        return counts;
    }
};
}

TEST_F(SequenceFixture, EmptySequenceLeavesTheResultAlone)
{
    run();
    EXPECT_EQ(result.getStatusFlag(), 0);
    EXPECT_EQ(result.getFlowFlag(), 0);
    EXPECT_EQ(sequence.getID(), "anonymousWrapperId");
}

TEST_F(SequenceFixture, StepsAfterAFailureAreCalledButDoNothing)
{
    RecordingLogSink log;
    for (int i = 0; i < 5; ++i) {
        add(new ScriptedStep(QString("S%1").arg(i)));
    }
    steps[2]->failWith("third");
    run();
    // S0, S1 and S2 do their work and S2 fails, so S3 and S4 stay at 0. The single failure entry
    // in the log shows that skipped steps report nothing.
    EXPECT_EQ(runs(), (QList<int>{1, 1, 1, 0, 0}));
    EXPECT_EQ(result.getStatusMsg(), "Error from S2 - Additional error info: third");
    EXPECT_EQ(log.atLevel(LogLevel::Failure).size(), 1);
}

TEST_F(SequenceFixture, FlowControlStepWithFlagSetEndsTheListAndLeavesTheFlag)
{
    add(new ScriptedStep);
    add(new ScriptedFlowStep(FlowBreak));
    add(new ScriptedStep);
    run();
    EXPECT_EQ(runs(), (QList<int>{1, 1, 0}));
    EXPECT_EQ(result.getFlowFlag(), FlowBreak);
}

TEST_F(SequenceFixture, FlagSetByAPlainStepEndsTheListOnlyAtTheNextFlowControlStep)
{
    add(new ScriptedStep)->onRun([](iResult* r) { r->setFlowFlag(FlowBreak); });
    add(new ScriptedStep);
    add(new ScriptedStep);
    add(new ScriptedFlowStep(FlowContinue));
    add(new ScriptedStep);
    run();
    // The flag is set by the first step, yet the two plain steps after it still run. The fourth is
    // a flow-control step, so the list ends there. It also replaces FlowBreak with FlowContinue,
    // which is the value left behind.
    EXPECT_EQ(runs(), (QList<int>{1, 1, 1, 1, 0}));
    EXPECT_EQ(result.getFlowFlag(), FlowContinue);
}

TEST_F(SequenceFixture, FlagLeftOverFromEarlierEndsTheListAfterTheFirstFlowControlStep)
{
    // The flag is pending before the list starts, and still the first plain step runs, because
    // only a flow-control step leads to the flag being looked at.
    result.setFlowFlag(FlowBreak);
    add(new ScriptedStep);
    add(new ScriptedFlowStep(FlowBreak));
    add(new ScriptedStep);
    run();
    EXPECT_EQ(runs(), (QList<int>{1, 1, 0}));
}

TEST_F(SequenceFixture, ChainedAppendsKeepOrderAndAStepTwiceRunsTwice)
{
    QStringList order;
    ScriptedStep* a = add(new ScriptedStep("a"));
    ScriptedStep* b = add(new ScriptedStep("b"));
    a->onRun([&order](iResult*) { order << "a"; });
    b->onRun([&order](iResult*) { order << "b"; });
    // A second sequence over the same steps. The fixture's own sequence holds them as well but is
    // never run here, so only this one writes to the list.
    CompositeWrapper chained(false);
    chained.appendStep(a)->next(b)->appendStep(a);
    chained.setData(&result);
    chained.exec();
    EXPECT_EQ(order, (QStringList{"a", "b", "a"}));
}

TEST_F(SequenceFixture, NullEntriesAreSkipped)
{
    sequence.appendStep(nullptr);
    add(new ScriptedStep);
    sequence.appendStep(nullptr);
    run();
    // The reset has to step over the null entries just as the run does.
    sequence.reset();
    EXPECT_EQ(runs(), (QList<int>{1}));
    EXPECT_EQ(steps[0]->resets(), 1);
}

TEST_F(SequenceFixture, ResetReachesEveryChildWithoutRunningIt)
{
    add(new ScriptedStep);
    add(new ScriptedStep);
    sequence.setData(&result);
    sequence.reset();
    EXPECT_EQ(steps[0]->resets(), 1);
    EXPECT_EQ(steps[1]->resets(), 1);
    EXPECT_EQ(runs(), (QList<int>{0, 0}));
    // The child holds the Result although exec was never called, so setting the data and resetting
    // are enough to pass it down.
    EXPECT_EQ(steps[1]->getData(), &result);
}

TEST_F(SequenceFixture, StepsAppendedDuringAPassWaitForTheNextPass)
{
    ScriptedStep* late = new ScriptedStep("late");
    // Registered for deletion only; it joins the sequence when the callback appends it.
    steps.append(late);
    ScriptedStep* appender = add(new ScriptedStep);
    appender->onRun([this, late, appender](iResult*) {
        // Appends once, during the first run; without the condition each pass would add the step
        // again. It relies on the run being counted before the callback is called.
        if (appender->runs() == 1) {
            sequence.appendStep(late);
        }
    });
    run();
    EXPECT_EQ(late->runs(), 0);
    // The first pass saw a list of one step, the second sees two, so the late step runs exactly
    // once.
    run();
    EXPECT_EQ(late->runs(), 1);
}

TEST(CompositeWrapper, OwningSequenceDeletesEachChildOnceInListOrder)
{
    CounterSnapshot snapshot;
    QStringList order;
    CompositeWrapper* sequence = CompositeWrapper::create("Main", true);
    EXPECT_EQ(sequence->getID(), "Main");
    RecordedStep* repeated = new RecordedStep("first", &order);
    sequence->appendStep(repeated)
        ->appendStep(new RecordedStep("second", &order))
        ->appendStep(nullptr)
        ->appendStep(repeated);
    delete sequence;
    EXPECT_EQ(order, (QStringList{"first", "second"}));
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

TEST(CompositeWrapper, NonOwningSequenceDeletesNothing)
{
    // Lives on the stack, so a sequence that deleted it would corrupt memory; reading its ID
    // afterwards shows that it is still there.
    ScriptedStep child;
    {
        CompositeWrapper* sequence = CompositeWrapper::create(false);
        sequence->appendStep(&child);
        delete sequence;
    }
    EXPECT_EQ(child.getID(), "ScriptedStep");
}

namespace
{
// Pairs a real step with the expected answer to one question: does it end the list when a flag is
// pending? The function returns a newly allocated step that the test must own.
struct FlowCase
{
    const char* title;
    std::function<iWrapper*()> make;
    bool endsTheList;

    friend void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.title; }
};

class StepUnderAPendingFlag : public testing::TestWithParam<FlowCase>
{
};
}

// The function and wait steps are flow-control steps; the no-op and copy
// steps are not.
TEST_P(StepUnderAPendingFlag, EndsTheListOnlyWhenItIsAFlowControlStep)
{
    const RecordingLogSink quiet;
    // Declared before the sequence and so destroyed after it, which keeps the sequence's pointer
    // valid throughout.
    const std::unique_ptr<iWrapper> step(GetParam().make());
    ScriptedStep after;
    CompositeWrapper sequence(false);
    sequence.appendStep(step.get())->appendStep(&after);
    Result result;
    result.setFlowFlag(FlowBreak);
    WrapperBase::runStep(&sequence, &result);
    EXPECT_EQ(after.runs(), GetParam().endsTheList ? 0 : 1);
    EXPECT_EQ(result.getFlowFlag(), FlowBreak);
    // No step may fail here, not even the copy step, whose source key is absent from the Result.
    EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);
}

// The wait steps are set up to finish without outside help, or the test would hang: the key
// source, for instance, returns the same 113 that the step is built with.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepUnderAPendingFlag,
    testing::Values(FlowCase{"Func", [] { return new FuncWrapper([](Result*) {}); }, true},
                    FlowCase{"WaitForCondition", [] { return new WaitForConditionWrapper(new ConditionPassOnce); },
                             true},
                    FlowCase{"WaitForTime", [] { return new WaitForTimeWrapper(-1); }, true},
                    FlowCase{"WaitForKey",
                             [] {
                                 auto* step = new WaitForKeyWrapper(113, 0);
                                 step->setKeySource([](int) { return 113; });
                                 return step;
                             },
                             true},
                    FlowCase{"Nop", [] { return new NopWrapper; }, false},
                    FlowCase{"Copy", [] { return new CopyWrapper("a", "b"); }, false}),
    NamedByTitle());
