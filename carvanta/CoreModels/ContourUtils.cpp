/*
 * Measures contours, joins neighbouring ones and finds the lowest point on a contour's top edge.
 * The longest path is getMaxTopPoint: it fills the contour, reduces it to its top edge with
 * eraseDown, reconnects the pieces through joinHorizontal and searches the lowest remaining piece.
 * joinHorizontal asks findNearest for a partner and lets joinEnds draw the link. Those two share a
 * map of used ends that lives for one joinHorizontal call, and joinEnds must update it before the
 * next search.
 */
#include "carvanta/CoreModels/ContourUtils.h"

#include "carvanta/CoreModels/ContourDrawing.h"
#include "lumivex/Utils/ContourFinder.h"
#include "lumivex/Utils/mymath.h"

#include <opencv2/imgproc.hpp>

#include <climits>
#include <cstdlib>

namespace
{
const cv::Scalar white(255, 255, 255, 0);
const cv::Scalar black(0, 0, 0, 0);

// Keys of the joined ends of contour i in the used-ends map.
QString leftEnd(int i)
{
    // Contour 3 has the keys "3-1" and "3-2", so its two sides are used up separately.
    return QString::number(i) + "-1";
}

QString rightEnd(int i)
{
    return QString::number(i) + "-2";
}

// The middle of the left or right edge of a box, half heights rounded to even.
cv::Point leftMiddle(const cv::Rect& box)
{
    // A box at y 100 gives row 102 for height 5 (2.5 rounds to 2) and row 104 for height 7 (3.5
    // rounds to 4).
    return cv::Point(box.x, box.y + cvRound(box.height * 0.5));
}

cv::Point rightMiddle(const cv::Rect& box)
{
    return cv::Point(box.x + box.width, box.y + cvRound(box.height * 0.5));
}
}

ContourUtils::ContourUtils() = default;

ContourUtils::~ContourUtils() = default;

int ContourUtils::verticalDist(const Contour& a, const Contour& b)
{
    return std::abs(cv::boundingRect(a).y - cv::boundingRect(b).y);
}

cv::Point ContourUtils::findMostLeft(const Contour& c)
{
    // An empty contour returns this start value. Among points in the same leftmost column the
    // first one wins.
    cv::Point result(INT_MAX, -1);
    for (const cv::Point& point : c) {
        if (point.x < result.x) {
            result = point;
        }
    }
    return result;
}

cv::Point ContourUtils::findMostRight(const Contour& c)
{
    cv::Point result(INT_MIN, -1);
    for (const cv::Point& point : c) {
        // Unlike in findMostLeft, the last of several points in the same column wins, because
        // equality also replaces the result.
        if (point.x >= result.x) {
            result = point;
        }
    }
    return result;
}

int ContourUtils::vectorSize(cv::Point a, cv::Point b)
{
    return mymath::vectorLength(a, b);
}

// Keeps only the topmost non-zero pixel of each column. The cv::Mat parameter shares its pixels
// with the caller's image, so the caller sees the change. Pixels are read as single bytes, which
// requires an 8-bit, one-channel image.
void ContourUtils::eraseDown(cv::Mat image)
{
    cv::line(image, cv::Point(0, 0), cv::Point(image.cols, 0), black, 2, cv::LINE_8, 0);
    cv::line(image, cv::Point(0, image.rows), cv::Point(image.cols, image.rows), black, 2, cv::LINE_8, 0);
    for (int col = 0; col < image.cols; ++col) {
        bool topFound = false;
        for (int row = 0; row < image.rows; ++row) {
            uchar& pixel = image.ptr<uchar>(row)[col];
            if (topFound) {
                pixel = 0;
            } else if (pixel != 0) {
                topFound = true;
            }
        }
    }
}

// Returns the index of the closest contour whose facing end is still free and within the limits,
// or -1. A limit of -1 switches that direction's check off. The map is only read here; joinEnds
// records the ends.
int ContourUtils::findNearest(const Contours& contours, int index, QMap<QString, bool> usedEnds, int maxDx, int maxDy)
{
    const cv::Rect box = cv::boundingRect(contours[index]);
    int best = -1;
    int bestDistance = INT_MAX;
    for (int j = static_cast<int>(contours.size()) - 1; j >= 0; --j) {
        if (j == index) {
            continue;
        }
        const cv::Rect other = cv::boundingRect(contours[j]);
        int distance = 0;
        cv::Point rightEndOfLeft;
        cv::Point leftEndOfRight;
        if (other.x < box.x) {
            if (usedEnds.contains(leftEnd(index)) || usedEnds.contains(rightEnd(j))) {
                continue;
            }
            // Candidates are ranked by the distance between the box middles, while the limits
            // below are tested on the outermost contour points.
            distance = vectorSize(rightMiddle(other), leftMiddle(box));
            rightEndOfLeft = findMostRight(contours[j]);
            leftEndOfRight = findMostLeft(contours[index]);
        } else {
            if (usedEnds.contains(rightEnd(index)) || usedEnds.contains(leftEnd(j))) {
                continue;
            }
            distance = vectorSize(rightMiddle(box), leftMiddle(other));
            rightEndOfLeft = findMostRight(contours[index]);
            leftEndOfRight = findMostLeft(contours[j]);
        }
        // Positive dx: the two ends overlap by that many columns.
        const long long dx = static_cast<long long>(rightEndOfLeft.x) - leftEndOfRight.x;
        const long long dy = static_cast<long long>(rightEndOfLeft.y) - leftEndOfRight.y;
        // With maxDx 50 the ends may lie up to 50 columns apart but overlap by at most 10; with
        // maxDx 2 both are limited to 2.
        const bool horizontal = maxDx == -1 || (dx <= 10 && std::llabs(dx) <= maxDx);
        const bool vertical = maxDy == -1 || std::llabs(dy) <= maxDy;
        // The strict comparison keeps the first candidate on a tie, which is the higher index
        // since the loop runs downwards.
        if (horizontal && vertical && distance < bestDistance) {
            best = j;
            bestDistance = distance;
        }
    }
    return best;
}

// Replaces a contour by a flat strip across its simplified bounding box, one row above to one row
// below the middle. A box at y 100 with height 30 gives rows 114 to 116.
ContourUtils::Contour ContourUtils::thinFatContour(const Contour& c)
{
    if (c.empty()) {
        return Contour();
    }
    Contour outline;
    cv::approxPolyDP(c, outline, 5.0, true);
    const cv::Rect box = cv::boundingRect(outline);
    const int middle = box.y + cvRound(box.height * 0.5);
    return {cv::Point(box.x, middle - 1), cv::Point(box.x, middle + 1), cv::Point(box.x + box.width, middle + 1),
            cv::Point(box.x + box.width, middle - 1)};
}

void ContourUtils::joinEnds(cv::Mat& canvas, const Contours& contours, int searching, int found,
                            QMap<QString, bool>& usedEnds)
{
    int left = found;
    int right = searching;
    if (cv::boundingRect(contours[searching]).x < cv::boundingRect(contours[found]).x) {
        left = searching;
        right = found;
    }
    usedEnds.insert(rightEnd(left), true);
    usedEnds.insert(leftEnd(right), true);
    cv::line(canvas, findMostRight(contours[left]), findMostLeft(contours[right]), white, 1, cv::LINE_8, 0);
}

// Draws the contours filled on a blank canvas, links neighbours by lines and traces the outlines
// again, so linked contours come back as one. Only the size and type of image are used, not its
// pixels.
ContourUtils::Contours ContourUtils::joinHorizontal(cv::Mat image, const Contours& contours, int maxDx, int maxDy)
{
    cv::Mat canvas = cv::Mat::zeros(image.size(), image.type());
    QMap<QString, bool> usedEnds;
    // An 800 column image gives 760.
    const int fullWidth = cvRound(image.cols * 0.95);
    for (int i = static_cast<int>(contours.size()) - 1; i >= 0; --i) {
        ContourDrawing::fillContour(canvas, contours[i]);
        // A layer across nearly the whole width looks for no neighbour.
        if (cv::boundingRect(contours[i]).width >= fullWidth) {
            continue;
        }
        const int first = findNearest(contours, i, usedEnds, maxDx, maxDy);
        if (first == -1) {
            continue;
        }
        joinEnds(canvas, contours, i, first, usedEnds);
        // The map now holds the ends of the first link, so this search can't use them again.
        const int second = findNearest(contours, i, usedEnds, maxDx, maxDy);
        if (second != -1) {
            joinEnds(canvas, contours, i, second, usedEnds);
        }
    }
    return ContourFinder().getAllContours(canvas, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
}

ContourUtils::Contours ContourUtils::getAllRealContours(cv::Mat image, const Contour& c)
{
    cv::Mat mask = cv::Mat::zeros(image.size(), image.type());
    ContourDrawing::fillContour(mask, c);
    // Only image pixels inside the filled contour survive, so the traced outlines are those of the
    // image's own content.
    cv::bitwise_and(image, mask, mask);
    return ContourFinder().getAllContours(mask, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
}

ContourUtils::Contour ContourUtils::getMaxRealContour(cv::Mat image, const Contour& c)
{
    const Contours real = getAllRealContours(image, c);
    // No edge piece inside c: nothing to choose from.
    if (real.empty()) {
        return Contour();
    }
    int widest = 0;
    for (int i = 1; i < static_cast<int>(real.size()); ++i) {
        // Equal widths keep the earlier contour.
        if (cv::boundingRect(real[i]).width > cv::boundingRect(real[widest]).width) {
            widest = i;
        }
    }
    return real[widest];
}

cv::Point ContourUtils::getMaxTopPoint(const Contour& c, bool keepSingle)
{
    cv::Point result(-1, -1);
    // An empty contour has no shape and so no top edge.
    if (c.empty()) {
        return result;
    }
    const cv::Rect box = cv::boundingRect(c);
    // The canvas starts at the image origin, so the points found need no shifting back; 5 spare
    // rows and columns leave room beyond the box.
    cv::Mat shape = cv::Mat::zeros(box.y + box.height + 5, box.x + box.width + 5, CV_8UC1);
    ContourDrawing::fillContour(shape, c);

    // Drops a tenth of the width on either side, so the steep flanks don't count as top edge:
    // width 200 loses 20 columns left and right and keeps 160.
    const int side = cvRound(box.width * 0.1);
    cv::Mat band = cv::Mat::zeros(shape.size(), shape.type());
    cv::rectangle(band, cv::Rect(box.x + side, box.y, box.width - 2 * side, box.height), white, cv::FILLED,
                  cv::LINE_8, 0);
    cv::bitwise_and(shape, band, shape);
    eraseDown(shape);

    ContourFinder finder;
    // The work copy gets redrawn below, while shape must keep the bare top edge for the final
    // test.
    cv::Mat work = shape.clone();
    Contours edges = finder.getAllContours(work, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    // Bridges breaks of at most 2 columns and 12 rows between edge pieces.
    edges = joinHorizontal(work, edges, 2, 12);
    // With keepSingle a lone edge skips the size filter, which could otherwise leave nothing to
    // search.
    if (!keepSingle || edges.size() != 1) {
        edges = finder.removeSmallContours(edges, 10, 2);
    }
    work.setTo(0);
    cv::drawContours(work, edges, -1, white, 1, cv::LINE_8, cv::noArray(), INT_MAX, cv::Point(0, 0));
    const Contour lowest = finder.getLowestContour(work, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE, cv::Size(1, 1));
    for (const cv::Point& point : lowest) {
        // Pixels that exist only in the drawn links are rejected, as shape lacks them. On equal
        // rows the later point wins, and without a match the result stays (-1, -1).
        if (point.y >= result.y && shape.at<uchar>(point) != 0) {
            result = point;
        }
    }
    return result;
}
