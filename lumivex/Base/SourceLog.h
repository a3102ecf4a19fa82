#pragma once

#include "lumivex/LumivexExport.h"
#include "platform/Logger/Logger.h"

#include <QString>

namespace SourceLog
{
// Logs as the system's callers do: the source path is the relative,
// backslash-separated path of the calling source ("Base\\Result"), made
// absolute by QFileInfo.
LUMIVEX_EXPORT void write(LogLevel::Level level, const QString& sourcePath, const QString& className,
                          const QString& function, int line, const QString& text);
}
