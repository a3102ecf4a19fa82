#pragma once

#include <string>
#include <vector>

// An output file written whole under a temporary name in its target's folder
// and then renamed onto the target: a failed write leaves no half file under
// the target's name, the target's old contents stay until the new ones are
// complete, and a link planted at the target is replaced, not followed.
// Failures throw std::runtime_error with the one line
// "cannot write <target>: <reason>".
class StagedFile
{
public:
    // Writes bytes to a new file beside target. A device, FIFO or socket at
    // target is refused: the rename would replace it.
    StagedFile(const std::string& target, const std::vector<unsigned char>& bytes);
    // Removes the temporary file when it was not put in place.
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    void putInPlace();
    // Removes what putInPlace put at the target.
    void withdraw();

private:
    [[noreturn]] void fail(const std::string& reason) const;
    void writeTemporary(const std::vector<unsigned char>& bytes);

    std::string target;
    std::string temporary;
    bool placed = false;
};
