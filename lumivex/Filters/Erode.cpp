/*
 * Hands cv::erode to the shared morphology base, together with either a shape and size or a ready
 * kernel, depending on the constructor.
 */
#include "lumivex/Filters/Erode.h"

#include <opencv2/imgproc.hpp>

Erode::Erode(Erode::ErodeElement shape, int size, int iterations, cv::Point anchor)
    : MorphologyFilter(UNIT_CONSTRUCT_STRING, "Erode", "erosion", &cv::erode, shape, size, iterations, anchor)
{
}

Erode::Erode(cv::Mat kernel, int iterations, cv::Point anchor)
    : MorphologyFilter(UNIT_CONSTRUCT_STRING, "erosion", &cv::erode, kernel, iterations, anchor)
{
}

Erode::~Erode() = default;
