/*
 * Both functions return a closure that does its work later, once a test hands it a folder; the
 * name is kept as a bare pointer, so its text must outlive the Maker.
 */
#include "support/HostilePath.h"

#include <utility>

HostilePath::Maker HostilePath::madeBy(const char* name, void (*make)(const std::string&))
{
    return [name, make](const TempDir& dir) {
        make(dir.file(name));
        return dir.file(name);
    };
}

HostilePath::Maker HostilePath::holding(const char* name, std::function<HostileFiles::Bytes()> bytes)
{
    return [name, bytes = std::move(bytes)](const TempDir& dir) {
        HostileFiles::write(dir.file(name), bytes());
        return dir.file(name);
    };
}
