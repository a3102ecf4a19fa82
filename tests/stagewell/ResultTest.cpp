/*
 * Checks the result store: raw pointers under text keys, a status flag with a message, and a flow
 * flag. Tests that care about logging create a RecordingLogSink before the store and then read
 * back what was recorded, including the case where nothing should be. The expected line numbers
 * are part of the checks, so they have to follow the logging statements of Base\Result when those
 * move.
 */
#include "stagewell/Base/Result.h"
#include "support/LogCheck.h"
#include "support/RecordingLogSink.h"

#include <gtest/gtest.h>

namespace
{
// Adds no behaviour, so the class name is what a log record can show differently.
class DerivedResult : public Result
{
    INSTANCE_COUNTED
};

// The default class name is the mangled form used by GCC and Clang: the length 6, then the name.
void expectRecord(const LogRecord& record, LogLevel::Level level, const QString& function, int line,
                  const QString& text, const QString& className = "6Result")
{
    LogCheck::expectRecord(record, level, "Base\\Result", className, function, line, text);
}
}

TEST(Result, StartsEmptyWithBothFlagsClear)
{
    Result result;
    EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);
    EXPECT_EQ(result.getFlowFlag(), FlowNone);
    EXPECT_TRUE(result.getStatusMsg().isEmpty());
    EXPECT_FALSE(result.contains(""));
    EXPECT_FALSE(result.contains("img"));
    // A missing key counts as null too, so isNull alone can't tell it from a stored null pointer.
    EXPECT_TRUE(result.isNull("img"));
    EXPECT_EQ(result.getFromMap("img"), nullptr);
}

TEST(Result, StoresReplacesAndRemovesEntriesWithoutTouchingTheObjects)
{
    RecordingLogSink log;
    Result result;
    int first = 1;
    int second = 2;
    result.setToMap("k", &first);
    // The second pointer replaces the first under the same key; the integers are read afterwards
    // to show that only addresses were handled.
    result.setToMap("k", &second);
    EXPECT_EQ(result.getFromMap("k"), &second);
    EXPECT_EQ(first, 1);

    // Removing an absent key leaves the other entry alone and logs nothing, as the empty record
    // list at the end confirms.
    result.deleteFromMap("absent");
    EXPECT_TRUE(result.contains("k"));
    result.deleteFromMap("k");
    EXPECT_FALSE(result.contains("k"));
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(log.records().isEmpty());
}

TEST(Result, NullPointerIsStoredWithAWarning)
{
    RecordingLogSink log;
    Result result;
    result.setToMap("k", nullptr);
    // The warning doesn't refuse the entry: the key exists although its pointer is null.
    EXPECT_TRUE(result.contains("k"));
    EXPECT_TRUE(result.isNull("k"));
    EXPECT_EQ(result.getFromMap("k"), nullptr);
    ASSERT_EQ(log.records().size(), 1);
    expectRecord(log.records()[0], LogLevel::Warning, "setToMap", 75, "NULL pointer set under key: k");
}

TEST(Result, KeyWithASpaceIsStoredWithAWarningButATabIsNot)
{
    RecordingLogSink log;
    Result result;
    int value = 0;
    result.setToMap("a b", &value);
    // Only the space adds a record; the tab leaves the count at one.
    result.setToMap("a\tb", &value);
    EXPECT_EQ(result.getFromMap("a b"), &value);
    ASSERT_EQ(log.records().size(), 1);
    expectRecord(log.records()[0], LogLevel::Warning, "setToMap", 78, "Key 'a b' contains white char");
}

TEST(Result, NullUnderAKeyWithASpaceGivesBothWarningsInOrder)
{
    RecordingLogSink log;
    Result result;
    result.setToMap("a b", nullptr);
    ASSERT_EQ(log.records().size(), 2);
    // The null check reports before the key check.
    EXPECT_EQ(log.records()[0].line, 75);
    EXPECT_EQ(log.records()[1].line, 78);
}

TEST(Result, OnlyStatusOneIsLoggedAndTheLastMessageStays)
{
    RecordingLogSink log;
    Result result;
    result.setStatusFlag(ResultStatusStopped, "stopped");
    EXPECT_TRUE(log.records().isEmpty());
    EXPECT_EQ(result.getStatusFlag(), 2);
    EXPECT_EQ(result.getStatusMsg(), "stopped");

    // Each status 1 is logged, even with an empty message or when the flag is already 1, hence
    // three records.
    result.setStatusFlag(ResultStatusError, "");
    result.setStatusFlag(ResultStatusError, "a");
    result.setStatusFlag(ResultStatusError, "b");
    ASSERT_EQ(log.records().size(), 3);
    expectRecord(log.records()[0], LogLevel::Failure, "setStatusFlag", 117, "");
    expectRecord(log.records()[2], LogLevel::Failure, "setStatusFlag", 117, "b");
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(), "b");

    // Going back to 0 adds no record, so the count is still three.
    result.setStatusFlag(ResultStatusOk, "cleared by the owner");
    EXPECT_EQ(result.getStatusFlag(), 0);
    EXPECT_EQ(log.records().size(), 3);
}

TEST(Result, FlowFlagKeepsAnyValue)
{
    Result result;
    result.setFlowFlag(7);
    EXPECT_EQ(result.getFlowFlag(), 7);
}

TEST(Result, DerivedStoreLogsUnderItsOwnName)
{
    RecordingLogSink log;
    DerivedResult result;
    result.setStatusFlag(ResultStatusError, "x");
    ASSERT_EQ(log.records().size(), 1);
    // Mangled name of a class in an unnamed namespace: 12 characters of _GLOBAL__N_1, then 13 of
    // DerivedResult.
    EXPECT_EQ(log.records()[0].className, "N12_GLOBAL__N_113DerivedResultE");
}
