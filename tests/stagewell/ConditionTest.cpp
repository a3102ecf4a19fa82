/*
 * Checks the run conditions by calling evaluateCondition on small hand-filled Results and
 * comparing the answer with the status flag and message left behind. Each parameterised suite
 * takes rows of a title, an input and the expected outcome, and its test body builds a new Result
 * and condition from the row. A plain "no" leaves the status clear, while a frame or flag
 * condition that cannot read its key also puts an error into the Result, so both are checked. The
 * last suite creates and deletes conditions through iCondition and compares instance counters
 * before and after.
 */
#include "lumivex/Data/CaptureInfo.h"
#include "samples/CounterSnapshot.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/FlowControl/Condition.h"
#include "stagewell/Models/FlowControl/ConditionByVariableG.h"
#include "stagewell/Models/FlowControl/ConditionIsFrame.h"
#include "stagewell/Models/FlowControl/ConditionPassOnce.h"
#include "stagewell/Models/FlowControl/ConditionResultFlag.h"
#include "stagewell/Models/FlowControl/ConditionResultHasKey.h"
#include "support/LogCheck.h"
#include "support/NamedByTitle.h"
#include "support/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
bool alwaysTrue(iResult*)
{
    return true;
}
}

TEST(Condition, GivesTheFunctionsAnswerAndLeavesTheResultToIt)
{
    Result result;
    EXPECT_TRUE(Condition(alwaysTrue).evaluateCondition(&result));
    EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);

    // The lambda counts its calls and writes the count into the Result it is handed. A flow flag
    // of 1 afterwards therefore shows two things: the function ran once for one evaluation, and it
    // was given this very Result.
    int seen = 0;
    Condition counting([&seen](iResult* r) {
        r->setFlowFlag(++seen);
        return false;
    });
    EXPECT_FALSE(counting.evaluateCondition(&result));
    EXPECT_EQ(result.getFlowFlag(), 1);
}

TEST(Condition, WithoutAFunctionFailsTheRun)
{
    Result result;
    // The cast gives the null the type of a plain function pointer, so this is a condition with no
    // function to call. It can be built, and the error appears when it is evaluated.
    Condition none(static_cast<bool (*)(iResult*)>(nullptr));
    EXPECT_FALSE(none.evaluateCondition(&result));
    EXPECT_EQ(result.getStatusFlag(), ResultStatusError);
    EXPECT_EQ(result.getStatusMsg(), "Condition doesn't have setted pointer to function.");
}

TEST(ConditionPassOnce, HoldsOncePerReset)
{
    ConditionPassOnce once;
    // No Result is needed here, because the answer comes from the condition's own state: the first
    // call uses it up and reset restores it. Two false answers in a row show that it stays used up
    // and does not alternate.
    EXPECT_TRUE(once.evaluateCondition(nullptr));
    EXPECT_FALSE(once.evaluateCondition(nullptr));
    EXPECT_FALSE(once.evaluateCondition(nullptr));
    once.reset();
    EXPECT_TRUE(once.evaluateCondition(nullptr));
}

namespace
{
// Marks a reset in a list of frame numbers. It is negative so that it cannot be mistaken for one
// of the frames in the rows, which start at 0.
const int resetHere = -1;

struct FrameCase
{
    const char* title;
    int frame;
    // Held as an int and cast in the test body, so that a row can also pass a number such as 7
    // that is not one of the named kinds.
    int comparison;
    // Actual frame numbers with the expected answer; resetHere resets the condition.
    std::vector<std::pair<int, bool>> evaluations;

    friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.title; }
};

class FrameConditions : public testing::TestWithParam<FrameCase>
{
};

TEST_P(FrameConditions, CompareTheActualFrameStrictly)
{
    Result result;
    // One condition serves all evaluations of a row, because the relative kinds remember the first
    // frame they saw. Building it inside the loop would make each frame a new starting point.
    ConditionIsFrame condition("info", GetParam().frame,
                               static_cast<ConditionIsFrame::FrameConditionType>(GetParam().comparison));
    for (const auto& [actual, expected] : GetParam().evaluations) {
        if (actual == resetHere) {
            // The bool paired with a reset entry is not looked at, since nothing is evaluated in
            // this turn.
            condition.reset();
            continue;
        }
        // The Result keeps the address of this local, which dies at the end of the turn. Each turn
        // must therefore store its own CaptureInfo before it evaluates.
        CaptureInfo info(25, actual, 640, 480);
        result.setToMap("info", &info);
        EXPECT_EQ(condition.evaluateCondition(&result), expected) << "frame " << actual;
    }
    EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);
}

// The comparisons exclude the limit itself. For the relative kinds the limit is the first frame
// seen plus the distance: with 5 and a first frame of 100 it is 105, so "after" is false at 105
// and true at 106, while "before" is true at 104 and false at 105. After a reset the next frame,
// 200, becomes the start and the limit moves to 205. An absolute limit of 10 stays 10 across a
// reset.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FrameConditions,
    testing::Values(
        FrameCase{"After", 10, ConditionIsFrame::AfterFrame, {{9, false}, {10, false}, {11, true}}},
        FrameCase{"Before", 10, ConditionIsFrame::BeforeFrame, {{9, true}, {10, false}, {11, false}}},
        FrameCase{"AfterRelativeCountsFromTheFirstFrameSeen",
                  5,
                  ConditionIsFrame::AfterFrameRelative,
                  {{100, false}, {105, false}, {106, true}}},
        FrameCase{"BeforeRelative", 5, ConditionIsFrame::BeforeFrameRelative, {{100, true}, {104, true}, {105, false}}},
        FrameCase{"ResetCountsTheGivenDistanceFromTheNextFrameSeen",
                  5,
                  ConditionIsFrame::AfterFrameRelative,
                  {{100, false}, {resetHere, false}, {200, false}, {205, false}, {206, true}}},
        FrameCase{"ResetLeavesAnAbsoluteFrameAlone",
                  10,
                  ConditionIsFrame::AfterFrame,
                  {{9, false}, {resetHere, false}, {11, true}}},
        FrameCase{"UnknownKindNeverHolds", 10, 7, {{0, false}, {11, false}, {1000, false}}}),
    NamedByTitle());
}

TEST(ConditionIsFrame, WithoutFrameInformationFailsTheRunAndIsFalse)
{
    Result result;
    ConditionIsFrame condition("info", 5, ConditionIsFrame::AfterFrameRelative);
    EXPECT_FALSE(condition.evaluateCondition(&result));
    EXPECT_EQ(result.getStatusFlag(), ResultStatusError);
    EXPECT_EQ(result.getStatusMsg(), "Condition key info missing");

    // A key stored with a null pointer is a different case from an absent key and has its own
    // message, though the answer is false for both.
    Result withNull;
    withNull.setToMap("info", nullptr);
    EXPECT_FALSE(condition.evaluateCondition(&withNull));
    EXPECT_EQ(withNull.getStatusMsg(), "Condition NULL data pointer on key info");

    // The failed evaluations did not take a frame to count from.
    Result later;
    // This is the first frame the condition can read, so it becomes the start: 50 + 5 gives the
    // limit 55, hence false at 50 and true at 56. Had a failed evaluation set the start to 0,
    // frame 50 would already be past 5 and the first answer would be true.
    CaptureInfo info(25, 50, 640, 480);
    later.setToMap("info", &info);
    EXPECT_FALSE(condition.evaluateCondition(&later));
    CaptureInfo after(25, 56, 640, 480);
    later.setToMap("info", &after);
    EXPECT_TRUE(condition.evaluateCondition(&later));
}

namespace
{
// The Result stores addresses, so these live at namespace scope: they outlast each test's Result,
// and the rows' lambdas can refer to them without capturing anything.
bool storedTrue = true;
bool storedFalse = false;

struct FlagCase
{
    const char* title;
    std::function<void(Result&)> prepare;
    const char* key;
    // The value the condition is told to compare with, not the outcome of the test; the outcome of
    // evaluateCondition is in answer.
    bool expected;
    bool answer;
    // The status flag and message the Result should hold after the evaluation, whether the
    // condition set them or prepare did.
    int flag;
    const char* message;

    friend void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.title; }
};

class ResultFlagConditions : public testing::TestWithParam<FlagCase>
{
};

TEST_P(ResultFlagConditions, CompareTheStoredBoolOnlyWhileTheRunIsClear)
{
    Result result;
    GetParam().prepare(result);
    ConditionResultFlag condition(GetParam().key, GetParam().expected);
    EXPECT_EQ(condition.evaluateCondition(&result), GetParam().answer);
    EXPECT_EQ(result.getStatusFlag(), GetParam().flag);
    EXPECT_EQ(result.getStatusMsg(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultFlagConditions,
    testing::Values(
        FlagCase{"TrueExpectedTrue", [](Result& r) { r.setToMap("k", &storedTrue); }, "k", true, true, 0, ""},
        FlagCase{"FalseExpectedTrue", [](Result& r) { r.setToMap("k", &storedFalse); }, "k", true, false, 0, ""},
        FlagCase{"FalseExpectedFalse", [](Result& r) { r.setToMap("k", &storedFalse); }, "k", false, true, 0, ""},
        FlagCase{"StoppedRunIsFalse",
                 [](Result& r) {
                     // The stored value matches the expected one, so on a clear run the answer
                     // would be true. The false answer thus comes from the stop alone, and "stop"
                     // must still be the message afterwards.
                     r.setToMap("k", &storedTrue);
                     r.setStatusFlag(ResultStatusStopped, "stop");
                 },
                 "k", true, false, 2, "stop"},
        FlagCase{"Missing", [](Result&) {}, "k", true, false, 1, "Condition key k missing"},
        FlagCase{"Null", [](Result& r) { r.setToMap("k", nullptr); }, "k", true, false, 1,
                 "Condition NULL data pointer on key k"},
        FlagCase{"EmptyKeyIsRefusedBeforeAnyRead", [](Result& r) { r.setToMap("", &storedTrue); }, "", true, false,
                 1, "Error from ConditionByVariableG: Variable name must not be an empty string."}),
    NamedByTitle());
}

TEST(ConditionByVariableG, HostsCanCompareValuesOfTheirOwnType)
{
    Result result;
    // The Result carries untyped pointers, so the template argument has to be the type of the
    // stored object, here int.
    int three = 3;
    result.setToMap("n", &three);
    EXPECT_TRUE(ConditionByVariableG<int>("n", 3).evaluateCondition(&result));
    EXPECT_FALSE(ConditionByVariableG<int>("n", 4).evaluateCondition(&result));
}

namespace
{
// The rows use its address only; the value 1 plays no part in the expected answers.
int present = 1;

struct HasKeyCase
{
    const char* title;
    std::function<void(Result&)> prepare;
    bool shouldHave;
    bool answer;
    // The whole text of the log record, including the two spaces before TRUE or FALSE.
    const char* trace;

    friend void PrintTo(const HasKeyCase& c, std::ostream* os) { *os << c.title; }
};

class HasKeyConditions : public testing::TestWithParam<HasKeyCase>
{
};

TEST_P(HasKeyConditions, AnswerAndTraceEveryEvaluation)
{
    Result result;
    GetParam().prepare(result);
    // Set before evaluating to show that this condition, unlike ConditionResultFlag, still answers
    // in a stopped run and leaves the flag as it found it.
    result.setStatusFlag(ResultStatusStopped, "");
    // Must come after prepare: storing a null pointer makes the Result log a warning of its own,
    // which would break the count of one record below.
    RecordingLogSink log;
    ConditionResultHasKey condition("k", GetParam().shouldHave);
    EXPECT_EQ(condition.evaluateCondition(&result), GetParam().answer);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusStopped);
    ASSERT_EQ(log.records().size(), 1);
    LogCheck::expectRecord(log.records().first(), LogLevel::Detail, "Models\\FlowControl\\ConditionResultHasKey",
                           "21ConditionResultHasKey", "evaluateCondition", 50, GetParam().trace);
}

// A key counts as present when it holds a pointer that is not null, and the answer is whether that
// agrees with shouldHave. A null under "k" with shouldHave true therefore gives FALSE, and an
// absent key with shouldHave false gives TRUE.
INSTANTIATE_TEST_SUITE_P(
    Cases, HasKeyConditions,
    testing::Values(
        HasKeyCase{"HaveAndPresent", [](Result& r) { r.setToMap("k", &present); }, true, true,
                   "Condition have key k result:  TRUE"},
        HasKeyCase{"HaveButNull", [](Result& r) { r.setToMap("k", nullptr); }, true, false,
                   "Condition have key k result:  FALSE"},
        HasKeyCase{"DontHaveAndAbsent", [](Result&) {}, false, true, "Condition dont have key k result:  TRUE"},
        HasKeyCase{"DontHaveButPresent", [](Result& r) { r.setToMap("k", &present); }, false, false,
                   "Condition dont have key k result:  FALSE"}),
    NamedByTitle());

struct CountedCase
{
    const char* title;
    // Returns a new object that the caller owns; the test body deletes it.
    std::function<iCondition*()> make;
    const char* counted;

    friend void PrintTo(const CountedCase& c, std::ostream* os) { *os << c.title; }
};

class CountedConditions : public testing::TestWithParam<CountedCase>
{
};

TEST_P(CountedConditions, AreCountedUnderTheirNames)
{
    // Taken before make, so that the changes show just what this one condition adds.
    CounterSnapshot snapshot;
    iCondition* condition = GetParam().make();
    EXPECT_EQ(snapshot.changes().value(GetParam().counted), 1) << snapshot.describeChanges();
    // Deleting through the iCondition pointer must run the whole destructor chain, or a counter
    // would stay raised and the next check would fail.
    delete condition;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

// The counter of the template carries its parameter's name as text, so the bool instance is looked
// up under ResultVariable and not under bool.
INSTANTIATE_TEST_SUITE_P(
    Classes, CountedConditions,
    testing::Values(CountedCase{"Condition", [] { return new Condition(alwaysTrue); }, "Condition"},
                    CountedCase{"IsFrame", [] { return new ConditionIsFrame("i", 1, ConditionIsFrame::AfterFrame); },
                                "ConditionIsFrame"},
                    CountedCase{"PassOnce", [] { return new ConditionPassOnce; }, "ConditionPassOnce"},
                    CountedCase{"ByVariableBool", [] { return new ConditionByVariableG<bool>("k", true); },
                                "ConditionByVariableG<ResultVariable>"},
                    CountedCase{"ResultFlag", [] { return new ConditionResultFlag("k", true); },
                                "ConditionResultFlag"},
                    CountedCase{"HasKey", [] { return new ConditionResultHasKey("k", true); },
                                "ConditionResultHasKey"}),
    NamedByTitle());
}
