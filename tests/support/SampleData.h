#pragma once

#include <gtest/gtest.h>

#include <opencv2/core/mat.hpp>

#include <string>

// The real photographs that scripts/fetch-sample-data unpacks. A test that
// needs one fails, naming the script, when it is missing.
namespace SampleData
{
std::string path(const std::string& name);
// Success when the file is there; the failure names the script to run.
testing::AssertionResult present(const std::string& name);
// Success when the file is there and decodes; the photograph goes to `image`
// as a colour image (three channels).
testing::AssertionResult loadColour(const std::string& name, cv::Mat& image);
}
