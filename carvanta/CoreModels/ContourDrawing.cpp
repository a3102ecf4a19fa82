/*
 * Fills one contour in white on the caller's image. drawContours takes a list of contours, so the
 * contour is wrapped in a list of one.
 */
#include "carvanta/CoreModels/ContourDrawing.h"

#include <opencv2/imgproc.hpp>

#include <climits>

void ContourDrawing::fillContour(cv::Mat& image, const std::vector<cv::Point>& contour)
{
    if (contour.empty()) {
        return;
    }
    const std::vector<std::vector<cv::Point>> one(1, contour);
    cv::drawContours(image, one, 0, cv::Scalar(255, 255, 255, 0), cv::FILLED, cv::LINE_8, cv::noArray(), INT_MAX,
                     cv::Point(0, 0));
}
