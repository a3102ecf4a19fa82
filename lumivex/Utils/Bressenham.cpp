/*
 * Lists a line's pixels with integer arithmetic, stepping one pixel at a time along the longer
 * axis and letting an error term decide when the shorter axis moves.
 */
#include "lumivex/Utils/Bressenham.h"

#include <cstdlib>

Bressenham::Bressenham() = default;

Bressenham::~Bressenham() = default;

QList<cv::Point_<int>> Bressenham::getPath(cv::Point p1, cv::Point p2)
{
    const int dx = p2.x - p1.x;
    const int dy = p2.y - p1.y;
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);
    const int minorStep = (dx > 0 && dy > 0) || (dx < 0 && dy < 0) ? 1 : -1;

    QList<cv::Point_<int>> path;
    if (ax >= ay) {
        cv::Point point = dx < 0 ? p2 : p1;
        const int endX = dx < 0 ? p1.x : p2.x;
        path.append(point);
        // From (0,0) to (2,1) e starts at 0, so the first step already moves y: (0,0), (1,1),
        // (2,1).
        int e = 2 * ay - ax;
        while (point.x < endX) {
            ++point.x;
            if (e < 0) {
                e += 2 * ay;
            } else {
                point.y += minorStep;
                e += 2 * (ay - ax);
            }
            path.append(point);
        }
    } else {
        cv::Point point = dy < 0 ? p2 : p1;
        const int endY = dy < 0 ? p1.y : p2.y;
        path.append(point);
        int e = 2 * ax - ay;
        while (point.y < endY) {
            ++point.y;
            // A tie does not step here: (0,0) to (1,2) gives (0,0), (0,1), (1,2).
            if (e > 0) {
                point.x += minorStep;
                e += 2 * (ax - ay);
            } else {
                e += 2 * ax;
            }
            path.append(point);
        }
    }
    return path;
}
