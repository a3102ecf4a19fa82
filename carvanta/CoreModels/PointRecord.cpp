/*
 * Interprets a finder's record, folding a missing and an empty contour into one null result.
 */
#include "carvanta/CoreModels/PointRecord.h"

#include "carvanta/CoreModels/FindPointData.h"

bool PointRecord::isFound(cv::Point point)
{
    // One coordinate of -1 is enough: (5, -1) is not found.
    return point.x != -1 && point.y != -1;
}

const std::vector<cv::Point>* PointRecord::chosenContour(FindPointData* record)
{
    const std::vector<cv::Point>* contour = record->getFirstData();
    return contour == nullptr || contour->empty() ? nullptr : contour;
}
