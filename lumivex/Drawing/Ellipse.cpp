/*
 * Draws through DrawCall::run, which also handles the null image.
 */
#include "lumivex/Drawing/Ellipse.h"

#include "lumivex/Drawing/DrawCall.h"

#include <opencv2/imgproc.hpp>

namespace Morvane
{
namespace CV
{
Ellipse::Ellipse(cv::RotatedRect box, cv::Scalar_<double> colour, int thickness)
    : box(box), colour(colour), thickness(thickness)
{
}

Ellipse::~Ellipse() = default;

void Ellipse::draw(Unit* reporter, ImgOpenCV* input)
{
    // A negative thickness makes OpenCV fill the ellipse instead of tracing its outline.
    DrawCall::run(reporter, input, "Ellipse::draw",
                  [this](cv::Mat& image) { cv::ellipse(image, box, colour, thickness, cv::LINE_8); });
}
}
}
