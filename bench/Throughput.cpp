// carvanta_throughput [SECONDS]: Recognize calls per second on the typical
// pair from 1, 2, 4 and 8 host threads, each thread calling for SECONDS
// (default 5) after one call of its own, and the speedup over one thread.
// Prints the threads the process had before and after: calls run on their
// caller's thread alone. Exits with 1 when a call does not give the pair's
// record. Timing runs belong to a release build on a quiet machine.
#include "ProcessStatus.h"
#include "SamplePairs.h"

#include "carvanta/Recognize.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

struct Run
{
    int threads;
    long calls;
    double seconds;
    bool recordsRight;
};

bool recognizeOnce(const SamplePairs::Pair& pair)
{
    RecognizeResult record;
    std::memset(&record, 0, sizeof record);
    Recognize(reinterpret_cast<const unsigned short*>(pair.utf16Path1.c_str()),
              reinterpret_cast<const unsigned short*>(pair.utf16Path2.c_str()), &record);
    return SamplePairs::mismatch(SamplePairs::Typical, record) == nullptr;
}

// Every thread calls until the time is up; the clock runs from the moment
// all have made their first call.
Run callFrom(int threads, const SamplePairs::Pair& pair, double seconds)
{
    std::atomic<int> ready{0};
    std::atomic<bool> stop{false};
    std::atomic<long> calls{0};
    std::atomic<bool> right{true};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            right = recognizeOnce(pair) && right;
            ++ready;
            while (!stop) {
                right = recognizeOnce(pair) && right;
                ++calls;
            }
        });
    }
    while (ready < threads) {
        std::this_thread::yield();
    }
    const long before = calls;
    const Clock::time_point start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long counted = calls - before;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    stop = true;
    for (std::thread& worker : workers) {
        worker.join();
    }
    return Run{threads, counted, elapsed, right};
}
}

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    if (argc > 2 || seconds <= 0) {
        std::fprintf(stderr, "usage: carvanta_throughput [SECONDS]\n");
        return 2;
    }
    const SamplePairs pairs;
    const SamplePairs::Pair& pair = pairs.pair(SamplePairs::Typical);
    const int threadsBefore = ProcessStatus::threads();
    std::vector<Run> runs;
    for (int threads : {1, 2, 4, 8}) {
        runs.push_back(callFrom(threads, pair, seconds));
    }
    const double single = runs.front().calls / runs.front().seconds;
    bool right = true;
    std::printf("%-14s %10s %12s %12s %10s\n", "host threads", "calls", "calls/s", "ms per call", "speedup");
    for (const Run& run : runs) {
        const double perSecond = run.calls / run.seconds;
        std::printf("%-14d %10ld %12.1f %12.2f %9.2fx\n", run.threads, run.calls, perSecond,
                    run.calls > 0 ? 1000.0 * run.threads / perSecond : 0.0, single > 0 ? perSecond / single : 0.0);
        right = right && run.recordsRight;
    }
    std::printf("threads of the process: %d before the first call, %d after the last (host threads ended)\n",
                threadsBefore, ProcessStatus::threads());
    if (!right) {
        std::fprintf(stderr, "carvanta_throughput: a call did not give the typical pair's record\n");
    }
    return right ? 0 : 1;
}
