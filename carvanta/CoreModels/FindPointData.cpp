/*
 * Keeps a point beside the inherited contours; a new record starts at (0, 0), which does not read
 * as missing.
 */
#include "carvanta/CoreModels/FindPointData.h"

FindPointData::FindPointData() : point(0, 0) {}

FindPointData::FindPointData(FindPointData* other) : ContourOpenCV(*other->getAllData()), point(other->getPoint()) {}

FindPointData::~FindPointData() = default;

void FindPointData::setPoint(cv::Point p)
{
    point = p;
}

cv::Point FindPointData::getPoint()
{
    return point;
}
