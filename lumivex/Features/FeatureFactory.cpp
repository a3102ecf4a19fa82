/*
 * Turns algorithm names into OpenCV objects through two tables of maker functions, one for
 * algorithms that also compute descriptors and one for pure detectors. Detectors are sought in
 * both tables, extractors in the first only, and matchers are left to OpenCV's own lookup. A name
 * that is not found ends in an empty pointer, which callers must test before use.
 */
#include "lumivex/Features/FeatureFactory.h"

#include <functional>
#include <map>

namespace
{
using Maker = std::function<cv::Ptr<cv::Feature2D>()>;

// GFTT uses the Harris measure only once told to, hence a function with an extra step instead of a
// bare create call.
cv::Ptr<cv::Feature2D> harris()
{
    const cv::Ptr<cv::GFTTDetector> corners = cv::GFTTDetector::create();
    corners->setHarrisDetector(true);
    return corners;
}

// What computes descriptors detects key points as well.
const std::map<std::string, Maker>& describers()
{
    // Built once, on first use; the entries are functions, so each successful lookup creates a
    // fresh algorithm and no two units share one.
    static const std::map<std::string, Maker> table{
        {"SIFT", [] { return cv::SIFT::create(); }},   {"ORB", [] { return cv::ORB::create(); }},
        {"BRISK", [] { return cv::BRISK::create(); }}, {"KAZE", [] { return cv::KAZE::create(); }},
        {"AKAZE", [] { return cv::AKAZE::create(); }},
    };
    return table;
}

const std::map<std::string, Maker>& detectorsOnly()
{
    static const std::map<std::string, Maker> table{
        {"FAST", [] { return cv::FastFeatureDetector::create(); }},
        {"AGAST", [] { return cv::AgastFeatureDetector::create(); }},
        {"GFTT", [] { return cv::GFTTDetector::create(); }},
        {"HARRIS", harris},
        {"MSER", [] { return cv::MSER::create(); }},
        {"SimpleBlob", [] { return cv::SimpleBlobDetector::create(); }},
    };
    return table;
}

cv::Ptr<cv::Feature2D> made(const std::map<std::string, Maker>& table, const std::string& name)
{
    const auto found = table.find(name);
    return found != table.end() ? found->second() : cv::Ptr<cv::Feature2D>();
}
}

namespace FeatureFactory
{
cv::Ptr<cv::FeatureDetector> createDetector(const std::string& name)
{
    // "ORB" comes from the first table, "FAST" from the second, and "fast" from neither.
    const cv::Ptr<cv::Feature2D> describer = made(describers(), name);
    return describer ? describer : made(detectorsOnly(), name);
}

cv::Ptr<cv::DescriptorExtractor> createExtractor(const std::string& name)
{
    return made(describers(), name);
}

cv::Ptr<cv::DescriptorMatcher> createMatcher(const std::string& name)
{
    try {
        return cv::DescriptorMatcher::create(name);
    } catch (const cv::Exception&) {
        return cv::Ptr<cv::DescriptorMatcher>();
    }
}
}
