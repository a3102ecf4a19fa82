#pragma once

#include "lumivex/Output/ReplacingFile.h"

#include <string>
#include <vector>

// An output file written whole beside its target and then put in place over
// it (see ReplacingFile): a failed write leaves no half file under the
// target's name, and a link planted at the target is replaced, not followed.
// Failures throw std::runtime_error with the one line
// "cannot write <target>: <reason>".
class StagedFile
{
public:
    // Writes bytes to a new file beside target. A device, FIFO or socket at
    // target is refused: the rename would replace it.
    StagedFile(const std::string& target, const std::vector<unsigned char>& bytes);

    void putInPlace();
    // Removes what putInPlace put at the target.
    void withdraw();

private:
    [[noreturn]] void fail(int error) const;

    std::string target;
    ReplacingFile file;
    bool placed = false;
};
