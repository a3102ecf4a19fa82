#include "lumivex/Drawing/Circle.h"

#include "lumivex/Drawing/DrawCall.h"
#include "lumivex/Utils/mymath.h"

#include <QtGlobal>

#include <opencv2/imgproc.hpp>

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
        // Halves away from zero; a centre past the int range, or no number,
        // is held far outside the image.
        cv::circle(image, cv::Point(mymath::round(x), mymath::round(y)), radius, colour, thickness, cv::LINE_8, 0);
    });
}
