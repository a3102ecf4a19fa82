/*
 * Swaps the Logger's sink for one that appends to this object's list and puts the old one back on
 * destruction; nested recorders must therefore end in reverse order.
 */
#include "support/RecordingLogSink.h"

RecordingLogSink::RecordingLogSink()
{
    previous = Logger::setSink([this](const LogRecord& record) { recorded.append(record); });
}

RecordingLogSink::~RecordingLogSink()
{
    Logger::setSink(previous);
}

const QList<LogRecord>& RecordingLogSink::records() const
{
    return recorded;
}

QList<LogRecord> RecordingLogSink::atLevel(LogLevel::Level level) const
{
    QList<LogRecord> result;
    for (const LogRecord& record : recorded) {
        if (record.level == level) {
            result.append(record);
        }
    }
    return result;
}

QList<LogRecord> RecordingLogSink::problems() const
{
    // Warnings come first and failures after them, so the joined list is not in call order.
    return atLevel(LogLevel::Warning) + atLevel(LogLevel::Failure);
}

void RecordingLogSink::clear()
{
    recorded.clear();
}
