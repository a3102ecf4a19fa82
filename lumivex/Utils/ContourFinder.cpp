/*
 * Runs OpenCV's contour search and picks contours from its result by bounding box and position.
 * The overloads taking an image search first and hand the list to the overload taking contours. A
 * cv::Mat passed by value still shares its pixels, so the frame clearing reaches the caller's
 * image. The selections return copies, and an empty contour when nothing qualifies.
 */
#include "lumivex/Utils/ContourFinder.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace
{
bool atLeast(const cv::Rect& box, cv::Size minSize)
{
    return box.width >= minSize.width && box.height >= minSize.height;
}

// The older contour search treated the outer frame of its image as background
// and wrote that into the image; results here depend on it.
void clearOuterFrame(cv::Mat& img)
{
    // The row and column headers share the image's pixels. An empty image has no row 0, so the
    // caller tests for that first.
    img.row(0).setTo(0);
    img.row(img.rows - 1).setTo(0);
    img.col(0).setTo(0);
    img.col(img.cols - 1).setTo(0);
}
}

ContourFinder::ContourFinder() = default;

ContourFinder::~ContourFinder() = default;

ContourFinder::Contours ContourFinder::getAllContours(cv::Mat img, int mode, int method) const
{
    std::vector<cv::Vec4i> hierarchy;
    return getAllContours(img, mode, method, hierarchy);
}

ContourFinder::Contours ContourFinder::getAllContours(cv::Mat img, int mode, int method,
                                                      std::vector<cv::Vec4i>& hierarchy) const
{
    Contours contours;
    // Cleared before the early return, so a reused vector never keeps entries of an earlier
    // search.
    hierarchy.clear();
    if (img.empty() || (img.type() != CV_8UC1 && img.type() != CV_32SC1)) {
        return contours;
    }
    clearOuterFrame(img);
    try {
        cv::findContours(img, contours, hierarchy, mode, method, cv::Point(0, 0));
    } catch (const cv::Exception&) {
        // A mode or method the search refuses for this image finds nothing.
        contours.clear();
        // Emptied together with the contours, so the two lists stay the same length.
        hierarchy.clear();
    }
    return contours;
}

ContourFinder::Contour ContourFinder::getLargestContour(const Contours& contours) const
{
    int best = -1;
    // Starting at 0 with a strict comparison means a box without area cannot win.
    int bestArea = 0;
    for (int i = 0; i < static_cast<int>(contours.size()); ++i) {
        const int area = cv::boundingRect(contours[i]).area();
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    return best < 0 ? Contour() : contours[best];
}

ContourFinder::Contour ContourFinder::getLargestContour(cv::Mat img, int mode, int method) const
{
    return getLargestContour(getAllContours(img, mode, method));
}

ContourFinder::Contour ContourFinder::getHighestContour(const Contours& contours, int rows, cv::Size minSize) const
{
    int best = -1;
    int bestY = rows;
    for (int i = 0; i < static_cast<int>(contours.size()); ++i) {
        // A contour without points has no first point to compare.
        if (contours[i].empty()) {
            continue;
        }
        // The first point alone ranks the contour, not its smallest y, so a list whose contours
        // start elsewhere is ordered by those starts.
        const int y = contours[i].front().y;
        if (y < bestY && atLeast(cv::boundingRect(contours[i]), minSize)) {
            best = i;
            bestY = y;
        }
    }
    return best < 0 ? Contour() : contours[best];
}

ContourFinder::Contour ContourFinder::getHighestContour(cv::Mat img, int mode, int method, cv::Size minSize) const
{
    const int rows = img.rows;
    return getHighestContour(getAllContours(img, mode, method), rows, minSize);
}

ContourFinder::Contour ContourFinder::getLowestContour(const Contours& contours, cv::Size minSize) const
{
    int best = -1;
    // With lowest points at rows 7, 9 and 9 the second contour wins; one lying wholly in row 0
    // never does.
    int bestY = 0;
    for (int i = 0; i < static_cast<int>(contours.size()); ++i) {
        if (contours[i].empty()) {
            continue;
        }
        int y = 0;
        for (const cv::Point& point : contours[i]) {
            y = std::max(y, point.y);
        }
        if (y > bestY && atLeast(cv::boundingRect(contours[i]), minSize)) {
            best = i;
            bestY = y;
        }
    }
    return best < 0 ? Contour() : contours[best];
}

ContourFinder::Contour ContourFinder::getLowestContour(cv::Mat img, int mode, int method, cv::Size minSize) const
{
    return getLowestContour(getAllContours(img, mode, method), minSize);
}

ContourFinder::Contours ContourFinder::removeSmallContours(const Contours& contours, int minWidth, int minHeight) const
{
    Contours kept;
    for (const Contour& contour : contours) {
        const cv::Rect box = cv::boundingRect(contour);
        // A box exactly minWidth wide is dropped here, whereas atLeast accepts equality.
        if (box.width > minWidth && box.height > minHeight) {
            kept.push_back(contour);
        }
    }
    return kept;
}
