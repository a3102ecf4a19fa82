#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

#include <vector>

// A list of contours, each an ordered list of integer points.
class LUMIVEX_EXPORT ContourOpenCV
{
    INSTANCE_COUNTED

public:
    ContourOpenCV();
    explicit ContourOpenCV(std::vector<cv::Point_<int>> contour);
    explicit ContourOpenCV(std::vector<std::vector<cv::Point_<int>>> contours);
    virtual ~ContourOpenCV();

    // The held list itself.
    std::vector<std::vector<cv::Point_<int>>>* getAllData();
    // The first contour itself, or null when there is none.
    std::vector<cv::Point_<int>>* getFirstData();
    // Replaces everything held by exactly one contour.
    void setContour(std::vector<cv::Point_<int>> contour);
    void setContour(std::vector<std::vector<cv::Point_<int>>> contours);
    void clear();

private:
    std::vector<std::vector<cv::Point_<int>>> contours;
};
