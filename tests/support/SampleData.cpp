/*
 * Builds paths under the sample folder fixed at compile time and reports a missing or unreadable
 * file as an assertion failure with its full path.
 */
#include "support/SampleData.h"

#include <opencv2/imgcodecs.hpp>

#include <fstream>

std::string SampleData::path(const std::string& name)
{
    return std::string(CARVANTA_SAMPLE_DATA_DIR) + "/" + name;
}

testing::AssertionResult SampleData::present(const std::string& name)
{
    const std::string file = path(name);
    if (!std::ifstream(file).good()) {
        return testing::AssertionFailure() << "sample file " << file << " is missing: run scripts/fetch-sample-data";
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult SampleData::loadColour(const std::string& name, cv::Mat& image)
{
    // Checked first because imread returns an empty matrix for a missing file as well as for one
    // it cannot decode; only this tells the two apart.
    const testing::AssertionResult there = present(name);
    if (!there) {
        return there;
    }
    const std::string file = path(name);
    image = cv::imread(file, cv::IMREAD_COLOR);
    if (image.empty()) {
        return testing::AssertionFailure() << "sample photograph " << file << " does not decode";
    }
    return testing::AssertionSuccess();
}
