/*
 * Checks how branches, loops, break and continue steps steer a run through the one Result they
 * share. A break or continue step leaves a flow flag on the Result, a sequence looks at that flag
 * after such a step of its own, and a loop looks at it after its body, clears it and then ends or
 * asks its condition again. Conditions are asked with the same Result, so an error stored there
 * can end a loop through them. The last constructor argument says whether a wrapper deletes its
 * parts.
 */
#include "samples/CounterSnapshot.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/CompositeWrapper.h"
#include "stagewell/Models/FlowControl/BreakWrapper.h"
#include "stagewell/Models/FlowControl/Condition.h"
#include "stagewell/Models/FlowControl/ConditionPassOnce.h"
#include "stagewell/Models/FlowControl/ConditionResultFlag.h"
#include "stagewell/Models/FlowControl/ContinueWrapper.h"
#include "stagewell/Models/FlowControl/IfElseWrapper.h"
#include "stagewell/Models/FlowControl/WhileWrapper.h"
#include "support/RecordedStep.h"
#include "support/ScriptedStep.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace
{
// A condition that holds for its first n evaluations, counting them.
class CountdownCondition : public iCondition
{
    INSTANCE_COUNTED

public:
    explicit CountdownCondition(int passes) : passes(passes) {}
    // Counts the call that fails as well: with 3 passes, calls 1 to 3 hold, call 4 does not, and
    // evaluations ends at 4.
    bool evaluateCondition(iResult*) override { return ++evaluations <= passes; }

    int evaluations = 0;

private:
    int passes;
};

// Records its own deletion under a name.
class RecordedCondition : public ConditionPassOnce
{
    INSTANCE_COUNTED

public:
    RecordedCondition(QString name, QStringList* order) : name(name), order(order) {}
    // The list belongs to the test and must outlive the condition, as the destructor writes to it.
    ~RecordedCondition() override { order->append(name); }

private:
    QString name;
    QStringList* order;
};

// Hands the Result in, runs the step and returns what the step hands on, which should be the same
// object.
iResult* run(iWrapper* step, Result& result)
{
    step->setData(&result);
    step->exec();
    return step->getData();
}

// A loop on this condition ends through a break alone, so a break that got lost would hang the
// test and not just fail it.
bool holdsAlways(iResult*)
{
    return true;
}
}

TEST(IfElseWrapper, RunsOneBranchByTheCondition)
{
    ScriptedStep yes("yes");
    ScriptedStep no("no");
    Result result;
    Condition holdsCondition(holdsAlways);
    Condition failsCondition([](iResult*) { return false; });
    // Both wrappers share the two steps, so one run of each step shows that each wrapper took a
    // different branch.
    IfElseWrapper holds(&holdsCondition, &yes, &no, false);
    IfElseWrapper fails(&failsCondition, &yes, &no, false);
    EXPECT_EQ(run(&holds, result), &result);
    run(&fails, result);
    EXPECT_EQ(yes.runs(), 1);
    EXPECT_EQ(no.runs(), 1);
    EXPECT_EQ(holds.getID(), "IfElseWrapper");
}

TEST(IfElseWrapper, WithoutElseBranchAFalseConditionDoesNothing)
{
    ScriptedStep yes;
    Result result;
    ConditionPassOnce once;
    // Uses up the single pass, so that the branch finds the condition false.
    once.evaluateCondition(&result);
    IfElseWrapper branch(&once, &yes, false);
    run(&branch, result);
    EXPECT_EQ(yes.runs(), 0);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);
    EXPECT_EQ(result.getFlowFlag(), FlowNone);
}

TEST(IfElseWrapper, ResetReachesTheConditionAndBothBranchesWhileALoopResetsNothing)
{
    ScriptedStep yes;
    ScriptedStep no;
    ConditionPassOnce once;
    Result result;
    IfElseWrapper branch(&once, &yes, &no, false);
    run(&branch, result);
    // The condition has spent its pass in the first run, so this run takes the else branch.
    run(&branch, result);
    EXPECT_EQ(yes.runs(), 1);
    EXPECT_EQ(no.runs(), 1);
    branch.reset();
    EXPECT_EQ(yes.resets(), 1);
    EXPECT_EQ(no.resets(), 1);
    // The if branch runs again, which shows that the reset reached the condition, and this run
    // spends its pass once more.
    run(&branch, result);
    EXPECT_EQ(yes.runs(), 2);

    WhileWrapper loop(&once, &yes, false);
    loop.reset();
    EXPECT_EQ(yes.resets(), 1);
    // Still spent, and the count of resets is still 1: the loop's reset went neither to its
    // condition nor to its body.
    EXPECT_FALSE(once.evaluateCondition(&result));
}

TEST(IfElseWrapper, MissingConditionOrIfBranchFailsTheRun)
{
    ScriptedStep yes;
    Result result;
    IfElseWrapper noCondition(nullptr, &yes, false);
    run(&noCondition, result);
    EXPECT_EQ(result.getStatusMsg(),
              "Error from IfElseWrapper - Additional error info: Null pointer argument. Condition can not be null.");
    // A fresh Result, because the first one already carries an error.
    Result other;
    ConditionPassOnce once;
    // The step is now the else branch. It must not stand in for the missing if branch, so its
    // count stays 0 over both runs.
    IfElseWrapper noBranch(&once, nullptr, &yes, false);
    run(&noBranch, other);
    EXPECT_EQ(other.getStatusMsg(),
              "Error from IfElseWrapper - Additional error info: Null pointer argument. If branch can not be null.");
    EXPECT_EQ(yes.runs(), 0);
}

TEST(IfElseWrapper, OwningBranchDeletesItsPartsInOrderAndAStepInBothBranchesOnce)
{
    // Taken before anything is created, as the later counts are compared with it.
    CounterSnapshot snapshot;
    QStringList order;
    IfElseWrapper* branch = IfElseWrapper::create(new RecordedCondition("condition", &order),
                                                  new RecordedStep("if", &order), new RecordedStep("else", &order), true);
    delete branch;
    EXPECT_EQ(order, (QStringList{"condition", "if", "else"}));

    order.clear();
    RecordedStep* both = new RecordedStep("both", &order);
    // The same pointer in both branches would be deleted twice if the destructor did not compare
    // them.
    delete new IfElseWrapper(new RecordedCondition("condition", &order), both, both, true);
    EXPECT_EQ(order, (QStringList{"condition", "both"}));
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

TEST(WhileWrapper, BreakInTheBodyEndsTheLoopAfterOnePassAndClearsTheFlag)
{
    ScriptedStep a;
    ScriptedStep b;
    Result result;
    CompositeWrapper body(false);
    BreakWrapper stop;
    // In the one pass, the first step runs, the break sets the flag, the sequence leaves out the
    // last step, and the loop clears the flag and ends.
    body.appendStep(&a)->appendStep(&stop)->appendStep(&b);
    Condition always(holdsAlways);
    WhileWrapper loop(&always, &body, false);
    run(&loop, result);
    EXPECT_EQ(a.runs(), 1);
    EXPECT_EQ(b.runs(), 0);
    EXPECT_EQ(result.getFlowFlag(), FlowNone);
    EXPECT_EQ(loop.getID(), "WhileWrapper");
    EXPECT_EQ(stop.getID(), "BreakWrapper");
}

TEST(WhileWrapper, ContinueSkipsTheRestOfEveryPassUntilTheConditionTurnsFalse)
{
    ScriptedStep a;
    ScriptedStep b;
    Result result;
    CompositeWrapper body(false);
    ContinueWrapper next;
    body.appendStep(&a)->appendStep(&next)->appendStep(&b);
    CountdownCondition countdown(3);
    WhileWrapper loop(&countdown, &body, false);
    run(&loop, result);
    EXPECT_EQ(a.runs(), 3);
    EXPECT_EQ(b.runs(), 0);
    // Three passes and the evaluation that ended the loop. A continue does not skip the condition.
    EXPECT_EQ(countdown.evaluations, 4);
    EXPECT_EQ(result.getFlowFlag(), FlowNone);
    EXPECT_EQ(next.getID(), "ContinueWrapper");
}

TEST(WhileWrapper, BreakInsideABranchLetsTheRestOfThePassRun)
{
    Condition always(holdsAlways);
    BreakWrapper stop;
    IfElseWrapper branch(&always, &stop, false);
    ScriptedStep b;
    CompositeWrapper body(false);
    // The break sits inside the branch and is no direct step of the sequence, so the sequence does
    // not stop at it. The flag stays set until the pass is over, and there the loop ends on it.
    body.appendStep(&branch)->appendStep(&b);
    WhileWrapper loop(&always, &body, false);
    Result result;
    run(&loop, result);
    EXPECT_EQ(b.runs(), 1);
    EXPECT_EQ(result.getFlowFlag(), FlowNone);
}

TEST(WhileWrapper, ABreakWhoseConditionFailsLeavesTheFlagAndTheSequenceGoesOn)
{
    // The break step owns its condition and the pointer owns the step, so the sequence below is
    // made non-owning to avoid a second delete.
    std::unique_ptr<BreakWrapper> stop(BreakWrapper::create(new Condition([](iResult*) { return false; }), true));
    ScriptedStep after;
    CompositeWrapper sequence(false);
    sequence.appendStep(stop.get())->appendStep(&after);
    Result result;
    run(&sequence, result);
    EXPECT_EQ(after.runs(), 1);
    EXPECT_EQ(result.getFlowFlag(), FlowNone);
}

TEST(WhileWrapper, ABreakOutsideAnyLoopStaysPendingForTheNextSequenceAndLoop)
{
    Result result;
    BreakWrapper stray;
    run(&stray, result);
    EXPECT_EQ(result.getFlowFlag(), FlowBreak);

    ScriptedStep before;
    ScriptedStep after;
    // This step's own condition is false, so it sets no flag itself. It is there to make the
    // sequence look at the flag left by the stray break.
    ContinueWrapper flowStep(new Condition([](iResult*) { return false; }), true);
    CompositeWrapper sequence(false);
    sequence.appendStep(&before)->appendStep(&flowStep)->appendStep(&after);
    run(&sequence, result);
    // The first step runs although the flag is already set, since the sequence checks after a flow
    // step and not before each step.
    EXPECT_EQ(before.runs(), 1);
    EXPECT_EQ(after.runs(), 0);

    ScriptedStep body;
    Condition always(holdsAlways);
    WhileWrapper loop(&always, &body, false);
    run(&loop, result);
    // The loop does not check for an old flag on entry: the body runs once, then the leftover
    // break ends the loop and is cleared.
    EXPECT_EQ(body.runs(), 1);
    EXPECT_EQ(result.getFlowFlag(), FlowNone);
}

TEST(WhileWrapper, NestedLoopsEachConsumeTheirOwnBreak)
{
    Result result;
    ScriptedStep inner;
    CompositeWrapper innerBody(false);
    BreakWrapper stop;
    innerBody.appendStep(&inner)->appendStep(&stop);
    Condition always(holdsAlways);
    WhileWrapper innerLoop(&always, &innerBody, false);
    CountdownCondition outerPasses(3);
    WhileWrapper outerLoop(&outerPasses, &innerLoop, false);
    run(&outerLoop, result);
    // One inner pass for each of the 3 outer passes. If the inner loop left its break on the
    // Result, the outer loop would end after the first and the count would be 1.
    EXPECT_EQ(inner.runs(), 3);
    EXPECT_EQ(result.getFlowFlag(), FlowNone);
}

TEST(WhileWrapper, AnyOtherFlowValueGoesOnLikeContinue)
{
    Result result;
    ScriptedStep body;
    // Set anew in each pass, so both passes show that 7 does not end the loop, and the last one
    // that it is cleared.
    body.onRun([](iResult* r) { r->setFlowFlag(7); });
    CountdownCondition countdown(2);
    WhileWrapper loop(&countdown, &body, false);
    run(&loop, result);
    EXPECT_EQ(body.runs(), 2);
    EXPECT_EQ(result.getFlowFlag(), FlowNone);
}

TEST(WhileWrapper, AFailureEndsTheLoopOnlyThroughItsCondition)
{
    bool again = true;
    Result guarded;
    // The Result holds the address of a local, which is declared first so that it outlives the
    // Result.
    guarded.setToMap("again", &again);
    ScriptedStep failing;
    failing.failWith("broken");
    ConditionResultFlag flag("again", true);
    WhileWrapper byFlag(&flag, &failing, false);
    run(&byFlag, guarded);
    // The value under the key is still true, so what ends the loop is the error status, on which
    // this condition no longer holds.
    EXPECT_EQ(failing.runs(), 1);
    EXPECT_EQ(guarded.getStatusFlag(), ResultStatusError);
    EXPECT_EQ(guarded.getStatusMsg(), "Error from ScriptedStep - Additional error info: broken");

    Result ignoring;
    ScriptedStep idle;
    idle.failWith("broken");
    CountdownCondition countdown(5);
    WhileWrapper byFunction(&countdown, &idle, false);
    run(&byFunction, ignoring);
    EXPECT_EQ(idle.runs(), 1);
    // This condition ignores the status: the loop goes through all 5 passes and a sixth
    // evaluation, while the step, finding the error from pass one, does its work once.
    EXPECT_EQ(countdown.evaluations, 6);
}

TEST(WhileWrapper, MissingConditionOrBodyFailsTheRun)
{
    ScriptedStep body;
    Result result;
    WhileWrapper noCondition(nullptr, &body, false);
    run(&noCondition, result);
    EXPECT_EQ(result.getStatusMsg(),
              "Error from WhileWrapper - Additional error info: Null pointer argument. Condition can not be null.");
    Result other;
    CountdownCondition countdown(1);
    WhileWrapper noBody(&countdown, nullptr, false);
    run(&noBody, other);
    EXPECT_EQ(other.getStatusMsg(),
              "Error from WhileWrapper - Additional error info: Null pointer argument. Loop body can not be null.");
    // The missing body is noticed before the condition is asked, so a counting condition loses no
    // pass.
    EXPECT_EQ(countdown.evaluations, 0);
}

TEST(WhileWrapper, OwningLoopDeletesConditionThenBodyAndANonOwningOneNeither)
{
    CounterSnapshot snapshot;
    QStringList order;
    delete WhileWrapper::create(new RecordedCondition("condition", &order), new RecordedStep("body", &order), true);
    EXPECT_EQ(order, (QStringList{"condition", "body"}));

    // These live on the stack, so a delete by any of the three wrappers below would be an error.
    // The list is declared before them because their destructors write to it at the end of the
    // test.
    RecordedCondition condition("kept", &order);
    RecordedStep body("kept body", &order);
    delete new WhileWrapper(&condition, &body, false);
    delete new BreakWrapper(&condition, false);
    delete ContinueWrapper::create(&condition, false);
    EXPECT_EQ(order, (QStringList{"condition", "body"}));
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}
