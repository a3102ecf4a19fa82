/*
 * Stages an output's bytes on construction, then commits them over the target or removes them
 * again on request. The placed flag links the last two steps, and failures leave through one
 * throwing helper.
 */
#include "StagedFile.h"

#include <QString>

#include <cstring>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Uses lstat, so a link is judged as itself and not by what it points to.
bool isSpecialFile(const std::string& path)
{
    struct stat named;
    return ::lstat(path.c_str(), &named) == 0 &&
           (S_ISCHR(named.st_mode) || S_ISBLK(named.st_mode) || S_ISFIFO(named.st_mode) || S_ISSOCK(named.st_mode));
}
}

StagedFile::StagedFile(const std::string& target, const std::vector<unsigned char>& bytes)
    : target(target), file(QString::fromStdString(target))
{
    if (isSpecialFile(target)) {
        throw std::runtime_error("cannot write " + target + ": not a regular file");
    }
    if (!file.stage(reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
        fail(file.error());
    }
}

void StagedFile::putInPlace()
{
    if (!file.commit()) {
        fail(file.error());
    }
    placed = true;
}

void StagedFile::withdraw()
{
    // Without a successful commit the target still holds whatever was there before, so it must not
    // be unlinked.
    if (placed) {
        ::unlink(target.c_str());
        placed = false;
    }
}

void StagedFile::fail(int error) const
{
    throw std::runtime_error("cannot write " + target + ": " + std::strerror(error));
}
