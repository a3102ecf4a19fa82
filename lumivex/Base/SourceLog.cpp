#include "lumivex/Base/SourceLog.h"

#include <QFileInfo>

void SourceLog::write(LogLevel::Level level, const QString& sourcePath, const QString& className,
                      const QString& function, int line, const QString& text)
{
    Logger::log(level, QFileInfo(sourcePath).absoluteFilePath(), className, function, line, text);
}
