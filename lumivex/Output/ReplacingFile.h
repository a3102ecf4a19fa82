#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QByteArray>
#include <QString>

#include <cstddef>

// Writes a file whole or not at all. The bytes go into a new file of its
// own in the target's folder, created exclusively (never through a link),
// and that file is then renamed over the target: a reader sees the old file
// or the whole new one, a link or FIFO planted at the name is replaced,
// never opened, and a failure anywhere leaves the old file as it was and no
// file of ours behind. The new file gets the mode a plain create gives (0666
// less the umask), whatever the file it replaces had.
class LUMIVEX_EXPORT ReplacingFile
{
    INSTANCE_COUNTED

public:
    // The path is handed to the system as UTF-8. True once path names a
    // regular file holding exactly the bytes; false, with nothing changed at
    // path, when the path is empty or holds a NUL, or the new file cannot
    // be made, written or renamed (a directory at path, a full disk).
    static bool writeAll(const QString& path, const char* data, std::size_t size);

    // The two steps of writeAll apart, for a writer that puts several files
    // in place together: stage writes the whole new file beside path and
    // leaves path untouched, commit renames it over path. A staged file that
    // was not committed is removed with the object.
    explicit ReplacingFile(const QString& path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool stage(const char* data, std::size_t size);
    bool commit();
    // The system's error number of the last step that failed, 0 when none.
    int error() const;

private:
    bool create();
    bool write(const char* data, std::size_t size);
    bool finish();
    bool failed();

    QByteArray target;
    QByteArray temporary;
    int fd;
    bool renamed;
    int lastError;
};
