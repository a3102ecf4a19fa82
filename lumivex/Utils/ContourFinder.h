#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/mat.hpp>

#include <vector>

// The contour search of the matrix library and the selections built on it:
// the largest, highest and lowest contour and the removal of small ones.
class LUMIVEX_EXPORT ContourFinder
{
    INSTANCE_COUNTED

public:
    using Contour = std::vector<cv::Point_<int>>;
    using Contours = std::vector<Contour>;

    ContourFinder();
    virtual ~ContourFinder();

    // Searches the caller's pixels and writes into them: the outer 1-pixel
    // frame is cleared first, so regions touching the border lose their edge
    // pixels. Callers that need their image afterwards pass a copy. An image
    // the search cannot take gives no contours.
    Contours getAllContours(cv::Mat img, int mode, int method) const;
    // The same search with the hierarchy of the found contours (next,
    // previous, first child, parent; -1 for none), one entry per contour.
    Contours getAllContours(cv::Mat img, int mode, int method, std::vector<cv::Vec4i>& hierarchy) const;

    // The contour with the largest bounding-box area, the first of equals.
    Contour getLargestContour(const Contours& contours) const;
    Contour getLargestContour(cv::Mat img, int mode, int method) const;

    // The contour whose first point lies highest (above `rows`) and whose box
    // is at least minSize, the first of equals.
    Contour getHighestContour(const Contours& contours, int rows, cv::Size minSize) const;
    Contour getHighestContour(cv::Mat img, int mode, int method, cv::Size minSize) const;

    // The contour reaching lowest below row 0 whose box is at least minSize,
    // the first of equals.
    Contour getLowestContour(const Contours& contours, cv::Size minSize) const;
    Contour getLowestContour(cv::Mat img, int mode, int method, cv::Size minSize) const;

    // The contours whose boxes are wider than minWidth and higher than
    // minHeight, both strictly, in input order.
    Contours removeSmallContours(const Contours& contours, int minWidth, int minHeight) const;
};
