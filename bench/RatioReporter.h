#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console report, followed by a table of each benchmark's real time per
// call (the median over repetitions) and its ratio to one benchmark's time.
// Remembers whether any run ended in an error, for the exit status.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    explicit RatioReporter(std::string baseName);

    void ReportRuns(const std::vector<Run>& reports) override;
    void Finalize() override;

    bool anyError() const;

private:
    std::string baseName;
    std::vector<std::string> order;
    std::map<std::string, std::vector<double>> millisecondsPerCall;
    bool errors = false;
};
