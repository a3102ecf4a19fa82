// Recognize on the three sample pairs, beside the read floor: the files of a
// pair read and decoded six times, as the analysis reads each file anew for
// each of its three runs. A table at the end gives each case's ratio to the
// floor. Timing runs belong to a release build; a run of one iteration
// each (--benchmark_min_time=0) only shows that every case still works.
#include "RatioReporter.h"
#include "SamplePairs.h"

#include "carvanta/Recognize.h"
#include "lumivex/Capture/ImageRead.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <cstring>
#include <string>

namespace
{
const char* const readFloorName = "ReadFloor";
const int runsPerImage = 3;

const SamplePairs& samplePairs()
{
    static const SamplePairs pairs;
    return pairs;
}

const unsigned short* codeUnits(const std::u16string& text)
{
    return reinterpret_cast<const unsigned short*>(text.c_str());
}

void recognizePair(benchmark::State& state, SamplePairs::Case which)
{
    const SamplePairs::Pair& pair = samplePairs().pair(which);
    RecognizeResult record;
    for (auto _ : state) {
        std::memset(&record, 0, sizeof record);
        Recognize(codeUnits(pair.utf16Path1), codeUnits(pair.utf16Path2), &record);
        benchmark::ClobberMemory();
    }
    if (const char* why = SamplePairs::mismatch(which, record)) {
        state.SkipWithError(why);
    }
}

// The analysis reads through the same reader as the capture step.
void readFloor(benchmark::State& state)
{
    const SamplePairs::Pair& pair = samplePairs().pair(SamplePairs::Typical);
    const QString paths[] = {QString::fromStdString(pair.path1), QString::fromStdString(pair.path2)};
    bool decoded = true;
    for (auto _ : state) {
        for (const QString& path : paths) {
            for (int run = 0; run < runsPerImage; ++run) {
                const cv::Mat image = ImageRead().readImg(path);
                decoded = decoded && !image.empty();
                benchmark::DoNotOptimize(image.data);
            }
        }
    }
    if (!decoded) {
        state.SkipWithError("a sample file was not decoded");
    }
}

void registerBenchmarks()
{
    for (SamplePairs::Case which : SamplePairs::cases()) {
        const std::string name = std::string("Recognize/") + samplePairs().pair(which).name;
        benchmark::RegisterBenchmark(name.c_str(), recognizePair, which)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::RegisterBenchmark(readFloorName, readFloor)->Unit(benchmark::kMillisecond)->UseRealTime();
}
}

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 2;
    }
    registerBenchmarks();
    RatioReporter reporter(readFloorName);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.anyError() ? 1 : 0;
}
