#pragma once

#include <opencv2/core.hpp>

// Two matrices of the same size and type with every element equal; two
// matrices without pixels are equal when their sizes and types are.
inline bool identicalMatrices(const cv::Mat& a, const cv::Mat& b)
{
    return a.size() == b.size() && a.type() == b.type() && (a.empty() || cv::norm(a, b, cv::NORM_INF) == 0);
}
