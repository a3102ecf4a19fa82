/*
 * Checks where Logger sends a record: to stderr through its default writer, or to a sink that
 * replaces the writer until an empty one is set.
 */
#include "platform/Logger/Logger.h"

#include <gtest/gtest.h>

#include <QList>

namespace
{
// Fixed arguments, so that the expected lines differ in level and text alone.
void logAt(LogLevel::Level level, const QString& text)
{
    Logger::log(level, "/src/Base/Result", "6Result", "setToMap", 75, text);
}
}

TEST(Logger, DefaultWriterPrintsOnlyFailuresAndWarnings)
{
    testing::internal::CaptureStderr();
    logAt(LogLevel::Detail, "detail line");
    logAt(LogLevel::Trace, "trace line");
    logAt(LogLevel::Warning, "warning line");
    logAt(LogLevel::Failure, "failure line");
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_EQ(printed, "[3] 6Result::setToMap:75 warning line\n[4] 6Result::setToMap:75 failure line\n");
}

TEST(Logger, SinkReceivesEveryCallWithAllArgumentsAndCanBeRemoved)
{
    QList<LogRecord> seen;
    // setSink returns the sink it replaces, here an empty one, as none was set. The lambda holds a
    // reference to the local list, so it must be removed before the test ends.
    const Logger::Sink before = Logger::setSink([&seen](const LogRecord& record) { seen.append(record); });
    EXPECT_FALSE(before);

    testing::internal::CaptureStderr();
    Logger::log(LogLevel::Detail, "/abs/file", "21ConditionResultHasKey", "evaluateCondition", 50, "text 0");
    Logger::log(LogLevel::Failure, "/abs/other", "6Result", "setStatusFlag", 117, "text 4");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].level, LogLevel::Detail);
    EXPECT_EQ(seen[0].file, "/abs/file");
    EXPECT_EQ(seen[0].className, "21ConditionResultHasKey");
    EXPECT_EQ(seen[0].function, "evaluateCondition");
    EXPECT_EQ(seen[0].line, 50);
    EXPECT_EQ(seen[0].text, "text 0");
    EXPECT_EQ(seen[1].level, LogLevel::Failure);

    // Returns the recording sink, hence true.
    EXPECT_TRUE(Logger::setSink(Logger::Sink()));
    testing::internal::CaptureStderr();
    logAt(LogLevel::Failure, "back on stderr");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("back on stderr"), std::string::npos);
    // Still 2: the removed sink got nothing more.
    EXPECT_EQ(seen.size(), 2);
}
