/*
 * Checks the steps that end a run or reset other steps, with and without a condition. Most tests
 * build steps on the stack, run them against a local Result and read back run counts, reset counts
 * or the recorded order. Conditions passed to a stop or reset step belong to that step, while
 * reset targets stay with the caller and must outlive its run.
 */
#include "samples/CounterSnapshot.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/CompositeWrapper.h"
#include "stagewell/Models/FlowControl/Condition.h"
#include "stagewell/Models/FlowControl/ConditionPassOnce.h"
#include "stagewell/Models/FlowControl/IfElseWrapper.h"
#include "stagewell/Models/FlowControl/ResetWrapper.h"
#include "stagewell/Models/FlowControl/StopWrapper.h"
#include "support/RecordingLogSink.h"
#include "support/ScriptedStep.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace
{
// Records the order in which it is reset.
class ResetRecorder : public ScriptedStep
{
    INSTANCE_COUNTED

public:
    ResetRecorder(QString name, QStringList* order) : ScriptedStep(name), order(order) {}
    // The base reset is not called, so these calls show up in the list and not through the base
    // class. The list is borrowed and must outlive the recorder.
    void reset() override { order->append(getID()); }

private:
    QStringList* order;
};

// Returns a new condition that the caller must hand to a step, which then deletes it.
Condition* never()
{
    return new Condition([](iResult*) { return false; });
}

void run(iWrapper* step, Result& result)
{
    step->setData(&result);
    step->exec();
}
}

TEST(StopWrapper, StopsTheRunWithAnEmptyMessageAndNoLog)
{
    RecordingLogSink log;
    ScriptedStep before;
    ScriptedStep after;
    StopWrapper stop("Halt");
    // The sequence must not own its steps, because they live on the stack.
    CompositeWrapper sequence(false);
    sequence.appendStep(&before)->appendStep(&stop)->appendStep(&after);
    Result result;
    run(&sequence, result);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusStopped);
    EXPECT_EQ(result.getStatusMsg(), "");
    EXPECT_EQ(before.runs(), 1);
    EXPECT_EQ(after.runs(), 0);
    EXPECT_EQ(stop.getID(), "Halt");
    EXPECT_TRUE(log.records().isEmpty());
}

TEST(StopWrapper, StopsOnlyWhenItsConditionHolds)
{
    Result result;
    StopWrapper notYet("Halt", never());
    run(&notYet, result);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);

    // The step before left the status at Ok, so the same Result can be used again. This condition
    // holds on its first evaluation.
    StopWrapper now("Halt", new ConditionPassOnce);
    run(&now, result);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusStopped);
}

TEST(ResetWrapper, ResetsItsTargetsInTheOrderAddedWithoutAttachingTheResult)
{
    QStringList order;
    ResetRecorder a("A", &order);
    ResetRecorder b("B", &order);
    ResetWrapper reset("Again");
    // Targets are not merged: "A" is added twice and so is reset twice, once before and once after
    // "B".
    EXPECT_EQ(reset.add(&a)->add(&b)->add(&a), &reset);
    Result result;
    run(&reset, result);
    EXPECT_EQ(order, (QStringList{"A", "B", "A"}));
    EXPECT_EQ(a.getData(), nullptr);
    EXPECT_EQ(reset.getID(), "Again");
}

TEST(ResetWrapper, ResetsNothingWhenItsConditionFails)
{
    QStringList order;
    ResetRecorder a("A", &order);
    ResetWrapper reset("Again", never());
    reset.add(&a);
    Result result;
    run(&reset, result);
    EXPECT_TRUE(order.isEmpty());
}

TEST(ResetWrapper, ReachesThroughSequencesAndBranchesToTheirConditions)
{
    ConditionPassOnce once;
    ScriptedStep branchStep;
    IfElseWrapper branch(&once, &branchStep, false);
    ScriptedStep listed;
    CompositeWrapper sequence(false);
    sequence.appendStep(&listed);
    Result result;
    run(&branch, result);
    // The branch's run has used up the single pass, so the condition is false now. Without this
    // check, the true result after the reset would prove nothing.
    EXPECT_FALSE(once.evaluateCondition(&result));

    ResetWrapper reset("Again");
    reset.add(&branch)->add(&sequence);
    run(&reset, result);
    EXPECT_TRUE(once.evaluateCondition(&result));
    // One reset of the branch reaches both its condition and its step, and the sequence hands the
    // reset on to the step it lists.
    EXPECT_EQ(branchStep.resets(), 1);
    EXPECT_EQ(listed.resets(), 1);
}

TEST(ConditionalSteps, DeleteTheirConditionButNotTheTargets)
{
    CounterSnapshot snapshot;
    ScriptedStep target;
    ResetWrapper* reset = new ResetWrapper("Again", new ConditionPassOnce);
    reset->add(&target);
    StopWrapper* stop = new StopWrapper("Halt", new ConditionPassOnce);
    EXPECT_EQ(snapshot.changes().value("ResetWrapper"), 1);
    EXPECT_EQ(snapshot.changes().value("StopWrapper"), 1);
    // One condition belongs to each of the two steps, and both must be gone after the deletes
    // below.
    EXPECT_EQ(snapshot.changes().value("ConditionPassOnce"), 2);
    delete reset;
    delete stop;
    // Reading the ID after the reset step is gone shows that its target is still alive.
    EXPECT_EQ(target.getID(), "ScriptedStep");
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
