#pragma once

#include "platform/ExportMacros.h"

#include <QString>

#include <functional>

#ifdef LOGGER_BUILDING
#  define LOGGER_EXPORT SHLIB_EXPORT
#else
#  define LOGGER_EXPORT SHLIB_IMPORT
#endif

namespace LogLevel
{
// The system passes 4 for failures, 3 for warnings, 2 and 0 for traces.
enum Level
{
    Detail = 0,
    Debug = 1,
    Trace = 2,
    Warning = 3,
    Failure = 4
};
}

// One call of Logger::log, as a sink receives it.
struct LogRecord
{
    LogLevel::Level level;
    QString file;
    QString className;
    QString function;
    int line;
    QString text;
};

// Our stand-in for the outside logging library. By default failures and
// warnings go to standard error, one line each; a sink installed with
// setSink receives every call instead.
class LOGGER_EXPORT Logger
{
public:
    using Sink = std::function<void(const LogRecord&)>;

    static void log(LogLevel::Level level, QString file, QString className, QString function, int line,
                    QString text);

    // Installs a sink in place of the standard-error writer and returns the
    // previous one (empty when the writer was active). An empty sink restores
    // the writer.
    static Sink setSink(Sink sink);

    // The one line the default writer prints for a record.
    static QString format(const LogRecord& record);
};
