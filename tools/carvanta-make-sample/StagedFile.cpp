#include "StagedFile.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The folder part of a path, with its slash; empty for a name alone.
std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool isSpecialFile(const std::string& path)
{
    struct stat named;
    return ::lstat(path.c_str(), &named) == 0 &&
           (S_ISCHR(named.st_mode) || S_ISBLK(named.st_mode) || S_ISFIFO(named.st_mode) || S_ISSOCK(named.st_mode));
}

// mkstemp makes the file readable by its owner alone; the output gets the
// mode a newly created file gets.
mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const std::vector<unsigned char>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote < 0) {
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}
}

StagedFile::StagedFile(const std::string& target, const std::vector<unsigned char>& bytes) : target(target)
{
    if (isSpecialFile(target)) {
        fail("not a regular file");
    }
    writeTemporary(bytes);
}

StagedFile::~StagedFile()
{
    if (!placed && !temporary.empty()) {
        ::unlink(temporary.c_str());
    }
}

void StagedFile::writeTemporary(const std::vector<unsigned char>& bytes)
{
    std::string name = folderOf(target) + ".carvanta-make-sample-XXXXXX";
    const int fd = ::mkstemp(&name[0]);
    if (fd < 0) {
        fail(std::strerror(errno));
    }
    const bool written = ::fchmod(fd, newFileMode()) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        // The destructor of an object whose constructor throws does not run.
        const int error = written ? errno : writeError;
        ::unlink(name.c_str());
        fail(std::strerror(error));
    }
    temporary = name;
}

void StagedFile::putInPlace()
{
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        fail(std::strerror(errno));
    }
    placed = true;
}

void StagedFile::withdraw()
{
    if (placed) {
        ::unlink(target.c_str());
        placed = false;
        temporary.clear();
    }
}

void StagedFile::fail(const std::string& reason) const
{
    throw std::runtime_error("cannot write " + target + ": " + reason);
}
