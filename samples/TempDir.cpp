/*
 * Turns names into UTF-8 paths inside the temporary directory, without creating the files.
 */
#include "samples/TempDir.h"

TempDir::TempDir() = default;

std::string TempDir::file(const std::string& name) const
{
    return dir.filePath(QString::fromStdString(name)).toStdString();
}

std::string TempDir::path() const
{
    return dir.path().toStdString();
}
