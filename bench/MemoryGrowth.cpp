// carvanta_memory_growth [CALLS]: the resident memory before and after CALLS
// (default 1000) Recognize calls on the typical pair in one process, after a
// few calls that let the allocators and the libraries settle, and whether
// every InstanceCounter count is back where it was. Exits with 1 when a
// count is not back or a call does not give the pair's record. Under the
// sanitizers the resident size says little (freed memory is held back), so
// there only the counts matter.
#include "ProcessStatus.h"
#include "SamplePairs.h"

#include "carvanta/Recognize.h"
#include "samples/CounterSnapshot.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace
{
const int warmUpCalls = 10;

bool recognizeTypical(const SamplePairs::Pair& pair)
{
    RecognizeResult record;
    std::memset(&record, 0, sizeof record);
    Recognize(reinterpret_cast<const unsigned short*>(pair.utf16Path1.c_str()),
              reinterpret_cast<const unsigned short*>(pair.utf16Path2.c_str()), &record);
    const char* why = SamplePairs::mismatch(SamplePairs::Typical, record);
    if (why != nullptr) {
        std::cerr << "carvanta_memory_growth: " << why << "\n";
    }
    return why == nullptr;
}

bool recognizeTimes(const SamplePairs::Pair& pair, int calls)
{
    for (int call = 0; call < calls; ++call) {
        if (!recognizeTypical(pair)) {
            return false;
        }
    }
    return true;
}
}

int main(int argc, char** argv)
{
    const int calls = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (argc > 2 || calls <= 0) {
        std::cerr << "usage: carvanta_memory_growth [CALLS]\n";
        return 2;
    }
    const SamplePairs pairs;
    const SamplePairs::Pair& pair = pairs.pair(SamplePairs::Typical);
    if (!recognizeTimes(pair, warmUpCalls)) {
        return 1;
    }
    const long before = ProcessStatus::residentKilobytes();
    const CounterSnapshot counts;
    if (!recognizeTimes(pair, calls)) {
        return 1;
    }
    const long after = ProcessStatus::residentKilobytes();
    std::cout << "resident after " << warmUpCalls << " warm-up calls: " << before << " kB\n"
              << "resident after " << calls << " more calls: " << after << " kB\n"
              << "growth: " << after - before << " kB\n"
              << "peak resident: " << ProcessStatus::peakResidentKilobytes() << " kB\n"
              << "InstanceCounter counts back: " << (counts.unchanged() ? "yes" : "no " + counts.describeChanges())
              << "\n";
    return counts.unchanged() ? 0 : 1;
}
