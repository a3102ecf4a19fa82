/*
 * Checks how a switch step picks the step to run from an int in the Result, and which of its steps
 * it deletes. The fixture publishes its own int under the default key, and run() selects a case by
 * changing that int before executing the switch. Its steps are members, so the switches used with
 * it are created as non-owning. The ownership tests use steps that write their name into a list
 * when destroyed, which makes the order of deletion visible.
 */
#include "samples/CounterSnapshot.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/FlowControl/SwitchWrapper.h"
#include "support/RecordedStep.h"
#include "support/ScriptedStep.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace
{
struct SwitchFixture : testing::Test
{
    ScriptedStep one{"one"};
    ScriptedStep two{"two"};
    ScriptedStep fallback{"fallback"};
    Result result;
    int value = 0;

    void run(SwitchWrapper& step, int selected)
    {
        value = selected;
        result.setToMap("SwitchCaseInput", &value);
        step.setData(&result);
        step.exec();
    }
};
}

TEST_F(SwitchFixture, RunsTheCaseOfTheValueOrElseTheDefault)
{
    SwitchWrapper step(&fallback, false);
    EXPECT_EQ(step.addCase(1, &one)->addCase(2, &two), &step);
    EXPECT_EQ(step.getID(), "SwitchWrapper");
    run(step, 2);
    EXPECT_EQ(two.runs(), 1);
    EXPECT_EQ(one.runs() + fallback.runs(), 0);
    run(step, 7);
    EXPECT_EQ(fallback.runs(), 1);
    // Run counts add up over both runs: the 1 is left from the first, so the second ran the
    // default alone.
    EXPECT_EQ(one.runs() + two.runs(), 1);
}

TEST_F(SwitchFixture, AnUnregisteredValueWithoutDefaultDoesNothing)
{
    SwitchWrapper step(nullptr, false);
    step.addCase(1, &one);
    run(step, 3);
    EXPECT_EQ(one.runs(), 0);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);
    EXPECT_EQ(result.getFlowFlag(), FlowNone);
}

TEST_F(SwitchFixture, AMissingValueFailsTheRunAndRunsNothing)
{
    SwitchWrapper* step = SwitchWrapper::create(&fallback, false);
    step->addCase(1, &one);
    step->setData(&result);
    step->exec();
    EXPECT_EQ(result.getStatusMsg(),
              "I/O Error from SwitchWrapper: SwitchCaseInput is NULL - Additional error info: key missing");
    // A missing value is an error and not an unmatched case, so even the default stays idle.
    EXPECT_EQ(fallback.runs() + one.runs(), 0);
    delete step;
}

TEST_F(SwitchFixture, TheCaseKeyIsTheGivenNameOrSwitchCaseInputForAnEmptyOne)
{
    SwitchWrapper unnamed("", &fallback, false);
    // No case is registered, so 0 falls to the default. That it runs without an error shows that
    // the empty name reads "SwitchCaseInput".
    run(unnamed, 0);
    EXPECT_EQ(fallback.runs(), 1);

    SwitchWrapper named("mode", &fallback, false);
    named.addCase(4, &one);
    int four = 4;
    result.setToMap("mode", &four);
    named.setData(&result);
    named.exec();
    // "SwitchCaseInput" still holds 0 from the run above, which would have chosen the default. The
    // case for 4 ran, so the value came from "mode".
    EXPECT_EQ(one.runs(), 1);
}

TEST_F(SwitchFixture, ASecondStepForAValueReplacesTheFirst)
{
    SwitchWrapper step(nullptr, false);
    step.addCase(1, &one)->addCase(1, &two);
    run(step, 1);
    EXPECT_EQ(one.runs(), 0);
    EXPECT_EQ(two.runs(), 1);
}

TEST_F(SwitchFixture, ResetDoesNotReachTheCases)
{
    SwitchWrapper step(&fallback, false);
    step.addCase(1, &one);
    step.reset();
    EXPECT_EQ(one.resets() + fallback.resets(), 0);
}

TEST(SwitchWrapper, OwningSwitchDeletesDefaultThenCasesByValueAndAStepInTwoPlacesOnce)
{
    CounterSnapshot snapshot;
    QStringList order;
    SwitchWrapper* step = new SwitchWrapper(new RecordedStep("default", &order), true);
    RecordedStep* twice = new RecordedStep("twice", &order);
    // The cases are added as 5, 1, 3 but deleted by rising value: "twice" goes at 1, is passed
    // over at 3, and "five" follows.
    step->addCase(5, new RecordedStep("five", &order))->addCase(1, twice)->addCase(3, twice);
    delete step;
    EXPECT_EQ(order, (QStringList{"default", "twice", "five"}));

    order.clear();
    RecordedStep* shared = new RecordedStep("shared", &order);
    // addCase returns the switch itself, so the delete applies to the switch. Its default and its
    // case 2 are the same step, which must be deleted only once.
    delete (new SwitchWrapper(shared, true))->addCase(2, shared);
    EXPECT_EQ(order, (QStringList{"shared"}));
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

TEST(SwitchWrapper, AReplacedStepIsDroppedWithoutBeingDeletedAndANonOwningSwitchDeletesNone)
{
    QStringList order;
    RecordedStep* replaced = new RecordedStep("replaced", &order);
    SwitchWrapper* owning = new SwitchWrapper(nullptr, true);
    owning->addCase(1, replaced)->addCase(1, new RecordedStep("kept", &order));
    delete owning;
    EXPECT_EQ(order, (QStringList{"kept"}));
    // Replacing a case gives up ownership of the old step, so the caller has to delete it.
    delete replaced;

    order.clear();
    RecordedStep fallback("fallback", &order);
    {
        // The inner block ends the switch while the fallback is still alive, so a name in the list
        // could only come from the switch.
        SwitchWrapper borrowing(&fallback, false);
        borrowing.addCase(1, &fallback);
    }
    EXPECT_TRUE(order.isEmpty());
}
