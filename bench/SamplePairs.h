#pragma once

#include "carvanta/Recognize.h"
#include "samples/TempDir.h"

#include <string>
#include <vector>

// The image pairs the measurements run on, written as PNG into a temporary
// directory that lives as long as the object.
class SamplePairs
{
public:
    enum Case
    {
        // Fat lines and meat where the first pass finds them.
        Typical,
        // No fat line and no meat: every pass of every loop runs.
        WorstCase,
        // Neither image is 800 x 600: the analysis stops after the size check.
        WrongSize
    };

    struct Pair
    {
        const char* name;
        std::string path1;
        std::string path2;
        // NUL-terminated, as Recognize takes them.
        std::u16string utf16Path1;
        std::u16string utf16Path2;
    };

    SamplePairs();

    const Pair& pair(Case which) const;
    static std::vector<Case> cases();

    // Why a record is not the one the pair gives, or nullptr when it is.
    static const char* mismatch(Case which, const RecognizeResult& record);

private:
    TempDir dir;
    std::vector<Pair> pairs;
};
