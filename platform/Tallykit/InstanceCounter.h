#pragma once

#include "platform/ExportMacros.h"

#include <QMap>
#include <QString>

#ifdef TALLYKIT_BUILDING
#  define TALLYKIT_EXPORT SHLIB_EXPORT
#else
#  define TALLYKIT_EXPORT SHLIB_IMPORT
#endif

// Our stand-in for the outside diagnostics library: the live count of
// objects per class name, as the counting operator new/delete report them.
class TALLYKIT_EXPORT InstanceCounter
{
public:
    static void create(QString className);
    static void destroy(QString className);

    // Live objects counted under one name (negative after an unmatched destroy).
    static int count(const QString& className);

    // Every name whose count is not zero, with its count.
    static QMap<QString, int> liveCounts();
};
