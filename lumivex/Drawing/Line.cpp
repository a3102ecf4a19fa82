/*
 * Draws a line between two fixed points, but only when both lie on pixels of the image. The image
 * is checked first and the points second, and a failed check ends the draw before OpenCV is
 * called.
 */
#include "lumivex/Drawing/Line.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Drawing/DrawCall.h"

#include <QtGlobal>

#include <opencv2/imgproc.hpp>

Line::Line(cv::Point_<int> first, cv::Point_<int> second, cv::Scalar_<double> colour, int thickness)
    : first(first), second(second), colour(colour), thickness(thickness)
{
}

Line::~Line() = default;

void Line::draw(Unit* reporter, ImgOpenCV* input)
{
    qDebug("Line::draw(ImgOpenCV *input)");
    DrawCall::Reporter told(reporter);
    // The null test has to come first, because the right-hand side dereferences input.
    if (!DrawCall::hasImage(&told.unit(), input) || !pointsInside(told.unit(), *input->getDataConst())) {
        return;
    }
    DrawCall::run(&told.unit(), input, "Line::draw", [this](cv::Mat& image) {
        cv::line(image, first, second, colour, thickness, cv::LINE_8, 0);
    });
}

bool Line::pointsInside(Unit& reporter, const cv::Mat& image) const
{
    // Both horizontal values are checked before the vertical ones, so a point outside on both axes
    // is reported for its horizontal one.
    return DrawCall::onPixels(reporter, image,
                              {{"Line first point horizontal axis (", first.x, false},
                               {"Line second point horizontal axis (", second.x, false},
                               {"Line first point vertical axis (", first.y, true},
                               {"Line second point vertical axis (", second.y, true}});
}
