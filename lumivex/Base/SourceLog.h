#pragma once

#include "lumivex/Base/LogSite.h"
#include "lumivex/LumivexExport.h"
#include "platform/Logger/Logger.h"

#include <QString>

namespace SourceLog
{
// Logs as the system's callers do: the site's source path is the relative,
// backslash-separated path of the calling source ("Base\\Result"), made
// absolute by QFileInfo.
LUMIVEX_EXPORT void write(LogLevel::Level level, const LogSite& site, const QString& className, const QString& text);
}
