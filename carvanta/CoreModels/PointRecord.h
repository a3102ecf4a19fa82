#pragma once

#include <opencv2/core/types.hpp>

#include <vector>

class FindPointData;

// How the refinement units read a finder's record.
namespace PointRecord
{
// Neither coordinate is -1.
bool isFound(cv::Point point);
// The contour the finder chose: the record's first one, or NULL when the
// record holds none or only an empty one.
const std::vector<cv::Point>* chosenContour(FindPointData* record);
}
