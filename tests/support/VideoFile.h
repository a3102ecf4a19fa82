#pragma once

#include <opencv2/core.hpp>

#include <functional>
#include <string>

// Short videos made in code for the capture tests.
namespace VideoFile
{
// Writes `count` colour frames of `size` as MJPG at 10 frames per second,
// frame k filled with colour(k). False when the writer does not open.
bool writeMjpg(const std::string& path, cv::Size size, int count, const std::function<cv::Scalar(int)>& colour);
}
