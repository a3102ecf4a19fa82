#pragma once

#include "lumivex/LumivexExport.h"

#include <QDateTime>
#include <QString>

// File names that carry the moment they were made, for the video writer and
// the image-saving step.
namespace FileNamePattern
{
// The pattern with every "<date>" replaced by the moment's date as
// "yyyy_MM_dd", then every "<time>" by its time as "HH-mm-ss-zzz"; both
// placeholders are matched in any case. Callers take date and time from one
// reading of the clock, so a name made at midnight cannot carry one day's
// time and the next day's date.
LUMIVEX_EXPORT QString withDateAndTime(const QString& pattern, const QDateTime& moment);
}
