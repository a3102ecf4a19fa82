/*
 * Packs each log call into a record and hands it to the installed sink, or prints warnings and
 * failures to standard error. One mutex guards the sink.
 */
#include "platform/Logger/Logger.h"

#include <cstdio>
#include <mutex>

namespace
{
struct LoggerState
{
    std::mutex mutex;
    Logger::Sink sink;
};

// Never destroyed: objects released during exit may still log.
LoggerState& state()
{
    static LoggerState* instance = new LoggerState;
    return *instance;
}
}

void Logger::log(LogLevel::Level level, QString file, QString className, QString function, int line, QString text)
{
    LogRecord record{level, file, className, function, line, text};
    // The sink is copied under the lock and called after its release, so it may log or call
    // setSink itself without deadlock.
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        sink = state().sink;
    }
    if (sink) {
        sink(record);
        return;
    }
    if (level >= LogLevel::Warning) {
        std::fprintf(stderr, "%s\n", format(record).toUtf8().constData());
    }
}

Logger::Sink Logger::setSink(Sink sink)
{
    std::lock_guard<std::mutex> lock(state().mutex);
    Sink previous = state().sink;
    state().sink = sink;
    return previous;
}

QString Logger::format(const LogRecord& record)
{
    return QString("[%1] %2::%3:%4 %5")
        .arg(record.level)
        .arg(record.className, record.function)
        .arg(record.line)
        .arg(record.text);
}
