/*
 * Resolves the site's relative path against the current working directory, then logs.
 */
#include "lumivex/Base/SourceLog.h"

#include <QFileInfo>

void SourceLog::write(LogLevel::Level level, const LogSite& site, const QString& className, const QString& text)
{
    Logger::log(level, QFileInfo(site.sourcePath).absoluteFilePath(), className, site.function, site.line, text);
}
