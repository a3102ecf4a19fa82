#pragma once

#include "platform/Logger/Logger.h"

#include <QString>

// Checks of a log record against everything a line carries. `source` is the
// path as the code passes it, relative and with backslashes ("Base\\Result");
// the record holds it made absolute the way QFileInfo makes it.
namespace LogCheck
{
void expectRecord(const LogRecord& record, LogLevel::Level level, const QString& source, const QString& className,
                  const QString& function, int line, const QString& text);
}
