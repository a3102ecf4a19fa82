#pragma once

#include "carvanta/Recognize.h"
#include "samples/TempDir.h"

#include <string>
#include <vector>

// Image pairs of every outcome, written once into a temporary directory,
// and the record each gives on a single thread: the reference that calls
// from many threads must match byte for byte.
class SamplePairSet
{
public:
    struct Pair
    {
        std::string title;
        std::u16string path1;
        std::u16string path2;
        RecognizeResult reference;
    };

    // Writes the files; the references are not recorded yet.
    SamplePairSet();

    // One call on each pair, on this thread, gives its reference.
    void recordReferences();
    const std::vector<Pair>& pairs() const;

    // One call, into a record the host filled with one byte value first.
    static RecognizeResult recognize(const Pair& pair);
    static bool sameRecord(const RecognizeResult& a, const RecognizeResult& b);

private:
    void add(const std::string& title, const std::string& file1, const std::string& file2);

    TempDir dir;
    std::vector<Pair> all;
};
