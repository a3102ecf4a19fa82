/*
 * Makes black test images and finds the outline of a white region by running ContourFinder on a
 * copy.
 */
#include "support/BinaryImage.h"

#include "lumivex/Utils/ContourFinder.h"

#include <opencv2/imgproc.hpp>

cv::Mat BinaryImage::blank(int rows, int cols)
{
    return cv::Mat::zeros(rows, cols, CV_8UC1);
}

std::vector<cv::Point> BinaryImage::outlineOf(const cv::Mat& image)
{
    return ContourFinder().getLargestContour(image.clone(), cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
}
