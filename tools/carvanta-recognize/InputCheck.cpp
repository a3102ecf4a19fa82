/*
 * Finds the first reason an input file would be refused, going from cheap checks to dearer ones:
 * the name, the file type, the byte size, then the header. Each check returns its own text, and an
 * empty string means that none applied.
 */
#include "InputCheck.h"

#include "lumivex/Capture/DecodeLimit.h"
#include "lumivex/Capture/ImageHeader.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::string reasonOf(int error)
{
    switch (error) {
    case ENOENT:
        return "not found";
    case EACCES:
        return "permission denied";
    default:
        return std::strerror(error);
    }
}

std::string beyondLimit(const std::string& what, qint64 limit)
{
    return "beyond the decode limit: " + what + ", more than " + std::to_string(limit);
}

// The header as the library reads it; the file is opened without waiting
// for a writer, as the library opens it.
std::string whyHeaderNotRead(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return reasonOf(errno);
    }
    QFile file;
    // With AutoCloseHandle the QFile closes the descriptor on every later return; if open fails,
    // it is still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return "cannot be opened";
    }
    ImageHeader header;
    if (!ImageHeader::read(file, header)) {
        return "not an image the library reads";
    }
    // The limit applies to the charged count, which the message gives beside width and height.
    if (header.chargedPixels > DecodeLimit::maxPixels()) {
        return beyondLimit(std::to_string(header.width) + " x " + std::to_string(header.height) + " counted as " +
                               std::to_string(header.chargedPixels) + " pixels",
                           DecodeLimit::maxPixels());
    }
    return std::string();
}
}

std::string whyNotRead(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat named;
    // An empty path skips stat, so errno would be stale and ENOENT is used instead.
    if (path.isEmpty() || ::stat(name.constData(), &named) != 0) {
        return path.isEmpty() ? reasonOf(ENOENT) : reasonOf(errno);
    }
    // stat follows links, so a link to a regular file passes.
    if (!S_ISREG(named.st_mode)) {
        return "not a regular file";
    }
    // A file of exactly the limit passes.
    if (named.st_size > DecodeLimit::maxFileBytes()) {
        return beyondLimit(std::to_string(named.st_size) + " bytes", DecodeLimit::maxFileBytes());
    }
    return whyHeaderNotRead(name);
}
