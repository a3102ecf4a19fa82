#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Data/ContourOpenCV.h"

#include <opencv2/core/types.hpp>

// What a point finder returns: the contour it chose and the point it found.
// A point with x or y of -1 means nothing was found; the contour then stays
// from the last successful search.
class CARVANTA_EXPORT FindPointData : public ContourOpenCV
{
    INSTANCE_COUNTED

public:
    FindPointData();
    // A deep copy of the contours and the point.
    explicit FindPointData(FindPointData* other);
    ~FindPointData() override;

    void setPoint(cv::Point p);
    cv::Point getPoint();

private:
    cv::Point point;
};
