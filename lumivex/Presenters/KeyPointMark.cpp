/*
 * Draws one key point as a small circle outline, passing its rounded position to OpenCV's circle.
 */
#include "lumivex/Presenters/KeyPointMark.h"

#include <opencv2/imgproc.hpp>

void KeyPointMark::draw(cv::Mat& canvas, const cv::KeyPoint& keyPoint, const cv::Scalar_<double>& colour)
{
    const cv::Point centre(cvRound(keyPoint.pt.x), cvRound(keyPoint.pt.y));
    cv::circle(canvas, centre, 2, colour, 1, cv::LINE_8, 0);
}
