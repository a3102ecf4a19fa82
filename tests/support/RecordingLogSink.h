#pragma once

#include "platform/Logger/Logger.h"

#include <QList>

// Records every Logger call while it lives, in place of the standard-error
// writer.
class RecordingLogSink
{
public:
    RecordingLogSink();
    ~RecordingLogSink();
    RecordingLogSink(const RecordingLogSink&) = delete;
    RecordingLogSink& operator=(const RecordingLogSink&) = delete;

    const QList<LogRecord>& records() const;
    // The records of one level, in call order.
    QList<LogRecord> atLevel(LogLevel::Level level) const;
    // The records at levels 3 and 4: what a run without failures never writes.
    QList<LogRecord> problems() const;
    void clear();

private:
    QList<LogRecord> recorded;
    Logger::Sink previous;
};
