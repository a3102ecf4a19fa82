/*
 * Gathers the times of error-free iteration runs by registered name while the console reporter
 * prints them, and adds the table of medians once that reporter has finished. ReportRuns can come
 * many times before Finalize, so the times pile up in the members.
 */
#include "RatioReporter.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <utility>

namespace
{
// Needs at least one value; an even count gives the mean of the middle two, so 1, 2, 4, 9 gives 3.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double toMilliseconds(double time, benchmark::TimeUnit unit)
{
    // The multiplier is units per second: 5000 us becomes 5000 * 1e3 / 1e6 = 5 ms.
    return time * 1e3 / benchmark::GetTimeUnitMultiplier(unit);
}
}

RatioReporter::RatioReporter(std::string baseName) : baseName(std::move(baseName)) {}

void RatioReporter::ReportRuns(const std::vector<Run>& reports)
{
    for (const Run& run : reports) {
        if (run.error_occurred) {
            errors = true;
            continue;
        }
        // Aggregates such as the mean and standard deviation arrive as runs too and would distort
        // the median.
        if (run.run_type != Run::RT_Iteration) {
            continue;
        }
        // The name as registered, without the suffixes of its run options.
        const std::string name = run.run_name.function_name;
        // The map sorts by name, so order keeps the sequence of first reports for the table.
        if (millisecondsPerCall.count(name) == 0) {
            order.push_back(name);
        }
        millisecondsPerCall[name].push_back(toMilliseconds(run.GetAdjustedRealTime(), run.time_unit));
    }
    ConsoleReporter::ReportRuns(reports);
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    const auto base = millisecondsPerCall.find(baseName);
    const std::string ratioTitle = "ratio to " + baseName;
    char line[160];
    std::snprintf(line, sizeof line, "\n%-28s %12s %20s\n", "case", "ms per call", ratioTitle.c_str());
    out << line;
    for (const std::string& name : order) {
        const double time = median(millisecondsPerCall[name]);
        if (base == millisecondsPerCall.end()) {
            std::snprintf(line, sizeof line, "%-28s %12.3f %20s\n", name.c_str(), time, "-");
        } else {
            std::snprintf(line, sizeof line, "%-28s %12.3f %20.2f\n", name.c_str(), time, time / median(base->second));
        }
        out << line;
    }
}

bool RatioReporter::anyError() const
{
    return errors;
}
