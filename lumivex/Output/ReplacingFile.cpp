#include "lumivex/Output/ReplacingFile.h"

#include <QChar>
#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace
{
// Hidden, so that folder readers pass it by, and without the target's
// extension, so that no reader by extension takes it for an image.
const char* const temporaryPrefix = ".saving-";
const char* const temporarySuffix = ".tmp";
const int randomLetters = 12;
// A name someone else holds is tried again with fresh letters, a few times.
const int creationAttempts = 100;

// The folder part of a path, with its final "/"; empty for a bare name.
QByteArray folderOf(const QByteArray& path)
{
    return path.left(path.lastIndexOf('/') + 1);
}

QByteArray randomName()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name(randomLetters, '\0');
    for (char& letter : name) {
        letter = letters[QRandomGenerator::global()->bounded(static_cast<int>(sizeof letters - 1))];
    }
    return name;
}
}

bool ReplacingFile::writeAll(const QString& path, const char* data, std::size_t size)
{
    ReplacingFile file(path);
    return file.stage(data, size) && file.commit();
}

ReplacingFile::ReplacingFile(const QString& path) : target(path.toUtf8()), fd(-1), renamed(false), lastError(0)
{
    // A NUL would cut the name short and name another file.
    if (path.isEmpty() || path.contains(QChar(0))) {
        target.clear();
    }
}

ReplacingFile::~ReplacingFile()
{
    if (fd >= 0) {
        ::close(fd);
    }
    if (!renamed && !temporary.isEmpty()) {
        ::unlink(temporary.constData());
    }
}

bool ReplacingFile::stage(const char* data, std::size_t size)
{
    if (target.isEmpty()) {
        lastError = EINVAL;
        return false;
    }
    return create() && write(data, size) && finish();
}

bool ReplacingFile::commit()
{
    if (temporary.isEmpty() || fd >= 0 || renamed) {
        lastError = EINVAL;
        return false;
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        return failed();
    }
    renamed = true;
    return true;
}

int ReplacingFile::error() const
{
    return lastError;
}

// In the target's own folder, so that the rename stays on one file system.
bool ReplacingFile::create()
{
    const QByteArray folder = folderOf(target);
    for (int attempt = 0; attempt < creationAttempts; ++attempt) {
        const QByteArray name = folder + temporaryPrefix + randomName() + temporarySuffix;
        fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporary = name;
            return true;
        }
        if (errno != EEXIST) {
            return failed();
        }
    }
    return failed();
}

bool ReplacingFile::write(const char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = ::write(fd, data + done, size - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return failed();
        }
        if (written == 0) {
            lastError = EIO;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// The bytes reach the disk before the name does: after a crash the name
// holds the old file or the whole new one, never an empty or short one.
bool ReplacingFile::finish()
{
    const bool synced = ::fsync(fd) == 0 || failed();
    const int descriptor = fd;
    fd = -1;
    const bool closed = ::close(descriptor) == 0 || failed();
    return synced && closed;
}

// Keeps the system's reason for the step that failed.
bool ReplacingFile::failed()
{
    lastError = errno;
    return false;
}
