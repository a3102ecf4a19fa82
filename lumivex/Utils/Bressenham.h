#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QList>

#include <opencv2/core/types.hpp>

// The pixels of a straight line.
class LUMIVEX_EXPORT Bressenham
{
    INSTANCE_COUNTED

public:
    Bressenham();
    virtual ~Bressenham();

    // Both ends included, walked from the end with the smaller coordinate on
    // the major axis: max(|dx|, |dy|) + 1 points.
    static QList<cv::Point_<int>> getPath(cv::Point p1, cv::Point p2);
};
