#pragma once

#include <QTemporaryDir>

#include <string>

// A fresh temporary directory, removed with everything in it when this
// object goes: the files of one test, benchmark or fuzz run.
class TempDir
{
public:
    TempDir();
    std::string file(const std::string& name) const;
    std::string path() const;

private:
    QTemporaryDir dir;
};
