#pragma once

#include "samples/HostileFiles.h"
#include "samples/TempDir.h"

#include <functional>
#include <ostream>
#include <string>

// Rows of tables of paths that a reader must refuse: each makes what stands
// at its path in the test's folder and returns the path.
namespace HostilePath
{
using Maker = std::function<std::string(const TempDir&)>;

struct Case
{
    const char* title;
    Maker make;

    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.title; }
};

// name in the folder, made by one of HostileFiles' makers.
Maker madeBy(const char* name, void (*make)(const std::string&));
// name in the folder, a file of the bytes that bytes() returns.
Maker holding(const char* name, std::function<HostileFiles::Bytes()> bytes);
}
