/*
 * Both calculate overloads end in one loop that collects the passing matches in a local list and
 * hands it to the filter's own result object, so a later call replaces what an earlier one
 * returned.
 */
#include "lumivex/Features/MatchOpenCVFilter.h"

#include <vector>

MatchOpenCVFilter::MatchOpenCVFilter() : MatchOpenCVFilter(0.0) {}

MatchOpenCVFilter::MatchOpenCVFilter(double threshold) : UnitLastFrame(UNIT_CONSTRUCT_STRING), threshold(threshold)
{
}

MatchOpenCVFilter::~MatchOpenCVFilter() = default;

MatchOpenCV* MatchOpenCVFilter::calculate(MatchOpenCV* match)
{
    return calculate(match, &threshold);
}

MatchOpenCV* MatchOpenCVFilter::calculate(MatchOpenCV* match, double* threshold)
{
    std::vector<cv::DMatch> kept;
    const std::vector<cv::DMatch> all = match != nullptr ? match->getMatch() : std::vector<cv::DMatch>();
    for (const cv::DMatch& candidate : all) {
        // A distance equal to the threshold is dropped, so the default threshold of 0 keeps no
        // match whose distance is 0 or more.
        if (threshold != nullptr && static_cast<double>(candidate.distance) < *threshold) {
            kept.push_back(candidate);
        }
    }
    filtered->setMatch(kept);
    return filtered.get();
}
