#include "lumivex/Drawing/Circle.h"

#include "lumivex/Drawing/DrawCall.h"
#include "lumivex/Utils/mymath.h"

#include <QtGlobal>

#include <opencv2/imgproc.hpp>

#include <climits>
#include <cmath>

namespace
{
// Halves away from zero. A centre past the int range lies outside any image:
// it is held at the range's end, and one that is no number far outside.
int pixel(double value)
{
    if (std::isnan(value) || value < INT_MIN + 0.5) {
        return INT_MIN;
    }
    if (value >= INT_MAX) {
        return INT_MAX;
    }
    return mymath::round(value);
}
}

Circle::Circle(cv::Point_<double> centre, int radius, cv::Scalar_<double> colour, int thickness, bool relative)
    : centre(centre), radius(radius), colour(colour), thickness(thickness), relative(relative)
{
}

Circle::~Circle() = default;

void Circle::draw(Unit* reporter, ImgOpenCV* input)
{
    qDebug("Circle::draw");
    DrawCall::run(reporter, input, "Circle::draw", [this](cv::Mat& image) {
        // The radius is never scaled.
        const double x = relative ? image.cols * centre.x : centre.x;
        const double y = relative ? image.rows * centre.y : centre.y;
        cv::circle(image, cv::Point(pixel(x), pixel(y)), radius, colour, thickness, cv::LINE_8, 0);
    });
}
