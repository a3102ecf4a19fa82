#include "support/LogCheck.h"

#include <gtest/gtest.h>

#include <QFileInfo>

// Each field has its own expectation, so one run shows all that differ; a relative source is
// resolved against the current directory, which must match the one the record was made under.
void LogCheck::expectRecord(const LogRecord& record, LogLevel::Level level, const QString& source,
                            const QString& className, const QString& function, int line, const QString& text)
{
    EXPECT_EQ(record.level, level);
    EXPECT_EQ(record.file, QFileInfo(source).absoluteFilePath());
    EXPECT_EQ(record.className, className);
    EXPECT_EQ(record.function, function);
    EXPECT_EQ(record.line, line);
    EXPECT_EQ(record.text, text);
}
