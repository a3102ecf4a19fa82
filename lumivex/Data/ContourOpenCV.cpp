/*
 * Keeps one list of contours, taken in by move from by-value parameters, and hands out pointers
 * into it rather than copies, so callers can edit it in place.
 */
#include "lumivex/Data/ContourOpenCV.h"

#include <utility>

ContourOpenCV::ContourOpenCV() = default;

ContourOpenCV::ContourOpenCV(std::vector<cv::Point_<int>> contour)
{
    // An empty contour still counts as one entry, so getFirstData then returns a non-null pointer.
    contours.push_back(std::move(contour));
}

ContourOpenCV::ContourOpenCV(std::vector<std::vector<cv::Point_<int>>> contours) : contours(std::move(contours)) {}

ContourOpenCV::~ContourOpenCV() = default;

std::vector<std::vector<cv::Point_<int>>>* ContourOpenCV::getAllData()
{
    return &contours;
}

std::vector<cv::Point_<int>>* ContourOpenCV::getFirstData()
{
    // The pointer dangles once clear or setContour replaces the list.
    return contours.empty() ? nullptr : &contours.front();
}

void ContourOpenCV::setContour(std::vector<cv::Point_<int>> contour)
{
    contours.clear();
    contours.push_back(std::move(contour));
}

void ContourOpenCV::setContour(std::vector<std::vector<cv::Point_<int>>> contours)
{
    this->contours = std::move(contours);
}

void ContourOpenCV::clear()
{
    contours.clear();
}
