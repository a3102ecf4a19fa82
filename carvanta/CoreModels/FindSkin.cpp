/*
 * Works on a copy, so the line it draws never reaches the caller's image, and takes the point's
 * row from the top of the highest outer contour.
 */
#include "carvanta/CoreModels/FindSkin.h"

#include "lumivex/Utils/ContourFinder.h"

#include <opencv2/imgproc.hpp>

FindSkin::FindSkin() = default;

FindSkin::~FindSkin() = default;

FindPointData* FindSkin::findPoint(ImgOpenCV* image)
{
    const std::unique_ptr<cv::Mat> copy = copyOf(image);
    const int cols = copy->cols;
    // Joins every edge that reaches the top rows into one contour.
    cv::line(*copy, cv::Point(0, 2), cv::Point(cols, 2), cv::Scalar(255, 255, 255, 0), 2, cv::LINE_8, 0);
    const ContourFinder::Contour top =
        ContourFinder().getHighestContour(*copy, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE, cv::Size(1, 1));
    if (top.size() < 2) {
        return notFound();
    }
    // For 800 columns x is 400, whether or not the contour has a pixel there.
    return found(top, cv::Point(cols / 2, cv::boundingRect(top).y));
}
