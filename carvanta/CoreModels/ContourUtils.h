#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/InstanceCounting.h"

#include <QMap>
#include <QString>

#include <opencv2/core/mat.hpp>

#include <vector>

// Contour geometry of the point finders: box comparisons, extreme points,
// joining of horizontally broken layers, the edge pieces an image holds
// inside a contour, a thin substitute band for a layer and the deepest point
// of a shape's top edge. Images are binary, 8-bit, one channel; matrices
// taken by value share their pixels with the caller's.
class CARVANTA_EXPORT ContourUtils
{
    INSTANCE_COUNTED

public:
    using Contour = std::vector<cv::Point>;
    using Contours = std::vector<Contour>;

    ContourUtils();
    virtual ~ContourUtils();

    // Distance of the tops of the two bounding boxes.
    int verticalDist(const Contour& a, const Contour& b);
    // The first point of smallest x; (INT_MAX, -1) for an empty contour.
    cv::Point findMostLeft(const Contour& c);
    // The last point of largest x; (INT_MIN, -1) for an empty contour.
    cv::Point findMostRight(const Contour& c);
    // Distance of a and b, truncated.
    int vectorSize(cv::Point a, cv::Point b);
    // Keeps only the first set pixel of every column, writing into image.
    void eraseDown(cv::Mat image);
    // The nearest contour whose facing end lies within maxDx columns and
    // maxDy rows of contours[index] (-1 lifts a limit) and whose facing end
    // is not yet joined; -1 when there is none. index must be valid.
    int findNearest(const Contours& contours, int index, QMap<QString, bool> usedEnds, int maxDx, int maxDy);
    // A band 3 rows high across the middle of the box of c's simplified
    // outline; empty for an empty contour.
    Contour thinFatContour(const Contour& c);
    // The outer contours after filling every contour and joining neighbours
    // with lines; image gives only the size and type.
    Contours joinHorizontal(cv::Mat image, const Contours& contours, int maxDx, int maxDy);
    // The outer contours of the image's set pixels inside c.
    Contours getAllRealContours(cv::Mat image, const Contour& c);
    // The widest of getAllRealContours, the first of equals; empty when the
    // image holds nothing inside c.
    Contour getMaxRealContour(cv::Mat image, const Contour& c);
    // The lowest point of the top edge of c's shape without its outer tenth
    // on either side; (-1, -1) when none qualifies or c is empty.
    cv::Point getMaxTopPoint(const Contour& c, bool keepSingle);

private:
    // Joins the right end of whichever of the two contours starts further
    // left (found, for equal columns) to the left end of the other with a
    // line, and marks both ends used.
    void joinEnds(cv::Mat& canvas, const Contours& contours, int searching, int found,
                  QMap<QString, bool>& usedEnds);
};
