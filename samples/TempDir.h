#pragma once

#include <QTemporaryDir>

#include <string>

// A directory that is removed with everything in it when the test ends.
class TempDir
{
public:
    TempDir();
    std::string file(const std::string& name) const;
    std::string path() const;

private:
    QTemporaryDir dir;
};
