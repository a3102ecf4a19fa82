/*
 * Sets up the planted name and later checks that the file elsewhere was not touched. Each table
 * row pairs a planting function with a flag saying whether that file exists, and both methods
 * branch on this flag, so they must be given the same path.
 */
#include "support/PlantedTarget.h"

#include "samples/HostileFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <sys/stat.h>

namespace
{
const HostileFiles::Bytes kept = {'k', 'e', 'e', 'p'};

// The second path is ignored; it is there to fit the plant pointer's signature.
void fifo(const std::string& target, const std::string&)
{
    HostileFiles::makeFifo(target);
}
}

void PlantedTarget::plantAt(const std::string& target, const std::string& elsewhere) const
{
    // Comes before planting because a hard link needs an existing file to link to.
    if (elsewhereExists) {
        HostileFiles::write(elsewhere, kept);
    }
    plant(target, elsewhere);
}

void PlantedTarget::expectElsewhereUntouched(const std::string& elsewhere) const
{
    struct stat status;
    if (!elsewhereExists) {
        // lstat does not follow links, so even a dangling link at this name counts as something
        // made.
        EXPECT_NE(::lstat(elsewhere.c_str(), &status), 0) << elsewhere << " was made";
        return;
    }
    std::ifstream in(elsewhere, std::ios::binary);
    const HostileFiles::Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, kept) << elsewhere << " was changed";
}

const PlantedTarget PlantedTargets::fifoWithoutReader{"FifoWithoutReader", fifo, false};
const PlantedTarget PlantedTargets::symbolicLinkToAFile{"SymbolicLinkToAFileElsewhere", HostileFiles::symbolicLink,
                                                        true};
const PlantedTarget PlantedTargets::symbolicLinkToAFreeName{"SymbolicLinkToAFreeNameElsewhere",
                                                            HostileFiles::symbolicLink, false};
const PlantedTarget PlantedTargets::hardLinkToAFile{"HardLinkToAFileElsewhere", HostileFiles::hardLink, true};
