/*
 * Stores the corner chosen by the subclass's cornerOf and returns a pointer to that member.
 */
#include "carvanta/CoreModels/BorderCorrector.h"

BorderCorrector::BorderCorrector(QString unitName) : UnitFrame(unitName), corner(0, 0) {}

BorderCorrector::~BorderCorrector() = default;

cv::Point_<int>* BorderCorrector::calculate(cv::Rect_<int>* rect)
{
    corner = cornerOf(*rect);
    return &corner;
}
