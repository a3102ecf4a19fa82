#include "lumivex/Capture/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Closes the descriptor on every way out.
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd; }

private:
    int fd;
};

bool sameRegularFile(const struct stat& named, const struct stat& opened)
{
    return S_ISREG(opened.st_mode) && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Reads the whole file, which should hold expected bytes; false on an
// error or when it holds more than limit (it may have grown meanwhile).
bool readUpTo(int fd, qint64 expected, qint64 limit, QByteArray& bytes)
{
    // Room for one byte more than expected shows at once whether it grew.
    bytes.resize(static_cast<int>(std::min(expected + 1, limit + 1)));
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > limit) {
                return false;
            }
            bytes.resize(static_cast<int>(std::min(2 * done, limit + 1)));
        }
        const ssize_t got = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            bytes.resize(static_cast<int>(done));
            return true;
        }
        done += got;
    }
}

// A byte array holds at most INT_MAX bytes, one more is read past the limit.
qint64 byteArrayLimit(qint64 maxBytes)
{
    return std::min<qint64>(maxBytes, std::numeric_limits<int>::max() - 1);
}

// The descriptor of path, opened for reading, when it names a regular file
// of at most maxBytes, both before and after the open; -1 otherwise.
int openRegular(const QString& path, qint64 maxBytes, struct stat& opened)
{
    // A NUL would cut the name short and name another file.
    if (path.isEmpty() || path.contains(QChar(0))) {
        return -1;
    }
    const QByteArray name = QFile::encodeName(path);
    struct stat named;
    if (::stat(name.constData(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_size > maxBytes) {
        return -1;
    }
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && (::fstat(fd, &opened) != 0 || !sameRegularFile(named, opened) || opened.st_size > maxBytes)) {
        ::close(fd);
        return -1;
    }
    return fd;
}
}

bool RegularFile::readAll(const QString& path, qint64 maxBytes, QByteArray& bytes)
{
    bytes.clear();
    maxBytes = byteArrayLimit(maxBytes);
    struct stat opened;
    const Descriptor file(openRegular(path, maxBytes, opened));
    if (file.get() < 0 || !readUpTo(file.get(), opened.st_size, maxBytes, bytes)) {
        bytes.clear();
        return false;
    }
    return true;
}

bool RegularFile::open(const QString& path, QFile& file)
{
    struct stat opened;
    const int fd = openRegular(path, std::numeric_limits<qint64>::max(), opened);
    if (fd < 0) {
        return false;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool RegularFile::readAll(QFile& file, qint64 maxBytes, QByteArray& bytes)
{
    bytes.clear();
    maxBytes = byteArrayLimit(maxBytes);
    const qint64 size = file.isOpen() ? file.size() : -1;
    if (size < 0 || size > maxBytes || ::lseek(file.handle(), 0, SEEK_SET) != 0 ||
        !readUpTo(file.handle(), size, maxBytes, bytes)) {
        bytes.clear();
        return false;
    }
    return true;
}
