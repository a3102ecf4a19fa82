#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QFile;

// Reads a path only when it names a regular file: a FIFO would block the
// reader for ever, and a device or socket hands out endless or unbounded
// bytes. The type is checked before the path is opened, and again on the
// opened file, so a path swapped meanwhile for something else is refused
// too; the open never waits for a writer.
class LUMIVEX_EXPORT RegularFile
{
    INSTANCE_COUNTED

public:
    // The whole file in bytes and true; false, with bytes empty, for an
    // empty path, a path that names no regular file, a file that cannot be
    // opened or read, and a file of more than maxBytes.
    static bool readAll(const QString& path, qint64 maxBytes, QByteArray& bytes);
    // Opens file (not open yet) read-only on path and true, under the same
    // checks and with no size limit, for a reader that streams the file;
    // false, with file left closed, where readAll would refuse the path.
    static bool open(const QString& path, QFile& file);
    // The whole of a file that open opened, read from its start through its
    // descriptor, in bytes and true; false, with bytes empty, as readAll
    // would refuse it. Read file through its descriptor alone afterwards.
    static bool readAll(QFile& file, qint64 maxBytes, QByteArray& bytes);
};
