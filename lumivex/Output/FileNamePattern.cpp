/*
 * Fills the date and time placeholders into a copy of the pattern, which itself stays reusable.
 */
#include "lumivex/Output/FileNamePattern.h"

QString FileNamePattern::withDateAndTime(const QString& pattern, const QDateTime& moment)
{
    QString name = pattern;
    name.replace("<date>", moment.date().toString("yyyy_MM_dd"), Qt::CaseInsensitive);
    name.replace("<time>", moment.time().toString("HH-mm-ss-zzz"), Qt::CaseInsensitive);
    return name;
}
