/*
 * Draws a rectangle by first fitting its stored corners to the given image and then handing the
 * OpenCV call to DrawCall::run as a lambda.
 */
#include "lumivex/Drawing/Rectangle.h"

#include "lumivex/Drawing/DrawCall.h"

#include <QtGlobal>

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace Morvane
{
namespace CV
{
Rectangle::Rectangle(cv::Point_<int> first, cv::Point_<int> second, cv::Scalar_<double> colour, int thickness)
    : first(first), second(second), colour(colour), thickness(thickness)
{
}

Rectangle::~Rectangle() = default;

void Rectangle::draw(Unit* reporter, ImgOpenCV* input)
{
    qDebug("Rectangle::draw(ImgOpenCV *input)");
    DrawCall::run(reporter, input, "Rectangle::draw", [this](cv::Mat& image) {
        clampCorners(image);
        // OpenCV fills the rectangle when thickness is negative.
        cv::rectangle(image, first, second, colour, thickness, cv::LINE_8, 0);
    });
}

// With an image 640 wide, an x of 700 becomes 640, and a later image 800 wide still gets 640.
void Rectangle::clampCorners(const cv::Mat& image)
{
    // Written back: later calls draw with the clamped corners.
    first.x = std::clamp(first.x, 0, image.cols);
    second.x = std::clamp(second.x, 0, image.cols);
    first.y = std::clamp(first.y, 0, image.rows);
    second.y = std::clamp(second.y, 0, image.rows);
}
}
}
