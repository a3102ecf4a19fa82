/*
 * Shifts a found point along its own chosen contour, which is drawn filled into an empty mask so
 * that its shape can be tested pixel by pixel. enhance picks the mode; moveY scans the mask down
 * the point's column, while moveToMax traces the mask's largest outline and leaves the choice of
 * point to ContourUtils.
 */
#include "carvanta/CoreModels/EnhancePoint.h"

#include "carvanta/CoreModels/ContourDrawing.h"
#include "carvanta/CoreModels/ContourUtils.h"
#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/PointRecord.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Utils/ContourFinder.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace
{
const int moveUp = 2;
const int moveToTop = 3;

// The contour drawn filled into a one-channel matrix of the image's size.
cv::Mat filledMask(ImgOpenCV* image, const std::vector<cv::Point>& contour)
{
    cv::Mat mask = cv::Mat::zeros(image->getDataConst()->size(), CV_8UC1);
    ContourDrawing::fillContour(mask, contour);
    return mask;
}
}

EnhancePoint::EnhancePoint(bool keepSingle) : keepSingle(keepSingle) {}

EnhancePoint::~EnhancePoint() = default;

void EnhancePoint::enhance(FindPointData* point, ImgOpenCV* image, int mode)
{
    // Missing points must stop here: moveToMax does not look at the old point and could give a
    // missing one a position from a contour still held.
    if (!PointRecord::isFound(point->getPoint())) {
        return;
    }
    if (mode == moveUp) {
        moveY(point, image);
    } else if (mode == moveToTop) {
        moveToMax(point, image);
    }
}

void EnhancePoint::moveY(FindPointData* point, ImgOpenCV* image)
{
    const std::vector<cv::Point>* contour = PointRecord::chosenContour(point);
    if (contour == nullptr) {
        return;
    }
    const cv::Point p = point->getPoint();
    const cv::Rect box = cv::boundingRect(*contour);
    // One column past the box still counts as inside.
    if (p.x < box.x || p.x > box.x + box.width) {
        return;
    }
    const cv::Mat mask = filledMask(image, *contour);
    // That column may lie past the image, which holds nothing there.
    if (p.x < 0 || p.x >= mask.cols) {
        return;
    }
    // The height counts rows, so a box at row 10 with height 4 ends at row 13. Both ends are cut
    // to the mask to keep the row access valid.
    const int lastRow = std::min(box.y + box.height, mask.rows) - 1;
    for (int row = std::max(box.y, 0); row <= lastRow; ++row) {
        if (mask.ptr<uchar>(row)[p.x] == 255) {
            point->setPoint(cv::Point(p.x, row));
            return;
        }
    }
}

void EnhancePoint::moveToMax(FindPointData* point, ImgOpenCV* image)
{
    const std::vector<cv::Point>* contour = PointRecord::chosenContour(point);
    if (contour == nullptr) {
        return;
    }
    const std::vector<cv::Point> largest =
        ContourFinder().getLargestContour(filledMask(image, *contour), cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    // The search answers (-1, -1) when no place qualifies, so this step can turn a found point
    // into a missing one.
    point->setPoint(ContourUtils().getMaxTopPoint(largest, keepSingle));
}
