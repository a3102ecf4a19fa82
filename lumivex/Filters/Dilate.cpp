/*
 * Hands cv::dilate to the shared morphology base, together with either a shape and size or a ready
 * kernel, depending on the constructor.
 */
#include "lumivex/Filters/Dilate.h"

#include <opencv2/imgproc.hpp>

Dilate::Dilate(Dilate::DilateElement shape, int size, int iterations, cv::Point anchor)
    : MorphologyFilter(UNIT_CONSTRUCT_STRING, "Dilate", "dilation", &cv::dilate, shape, size, iterations, anchor)
{
}

Dilate::Dilate(cv::Mat kernel, int iterations, cv::Point anchor)
    : MorphologyFilter(UNIT_CONSTRUCT_STRING, "dilation", &cv::dilate, kernel, iterations, anchor)
{
}

Dilate::~Dilate() = default;
