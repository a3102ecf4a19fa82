#pragma once

#include <ostream>
#include <string>

// What someone who can write into a folder may plant at the name a writer
// goes to: a FIFO, or a link to a file elsewhere (or to a free name there).
// A writer must neither wait on it nor write through it.
struct PlantedTarget
{
    const char* title;
    void (*plant)(const std::string& target, const std::string& elsewhere);
    // False when the link points at a name where nothing is.
    bool elsewhereExists;

    // Makes the file elsewhere when the row has one, then plants at target.
    void plantAt(const std::string& target, const std::string& elsewhere) const;
    // Elsewhere as plantAt left it: the same bytes, or still nothing there.
    void expectElsewhereUntouched(const std::string& elsewhere) const;

    friend void PrintTo(const PlantedTarget& p, std::ostream* os) { *os << p.title; }
};

namespace PlantedTargets
{
extern const PlantedTarget fifoWithoutReader;
extern const PlantedTarget symbolicLinkToAFile;
extern const PlantedTarget symbolicLinkToAFreeName;
extern const PlantedTarget hardLinkToAFile;
}
