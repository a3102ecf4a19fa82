/*
 * Cuts a copy of the binary image down to its lower part, collects the outer regions left there
 * and returns the top centre of one that crosses the middle. findPoint must run before
 * chooseMeatLayer is used alone, because it sets the band that the choice reads.
 */
#include "carvanta/CoreModels/FindMeat.h"

#include "lumivex/Utils/ContourFinder.h"

#include <opencv2/imgproc.hpp>

namespace
{
const int sideMargin = 15;
const int minHeight = 4;
}

FindMeat::FindMeat(bool acceptSingle) : bandLeft(-1), bandRight(-1), acceptSingle(acceptSingle) {}

FindMeat::~FindMeat() = default;

std::vector<cv::Point> FindMeat::chooseMeatLayer(std::vector<std::vector<cv::Point>> contours)
{
    for (auto contour = contours.rbegin(); contour != contours.rend(); ++contour) {
        const cv::Rect box = cv::boundingRect(*contour);
        // For 200 columns the band is 95 to 105, so a box from 90 to 110 passes and one starting
        // at 96 does not.
        if (box.x <= bandLeft && box.x + box.width >= bandRight) {
            return *contour;
        }
    }
    if (acceptSingle && contours.size() == 1) {
        return contours.front();
    }
    return std::vector<cv::Point>();
}

FindPointData* FindMeat::findPoint(ImgOpenCV* image)
{
    const std::unique_ptr<cv::Mat> copy = copyOf(image);
    const int cols = copy->cols;
    const int rows = copy->rows;
    if (bandLeft == -1) {
        bandLeft = cvRound(cols * 0.5 - 5);
        bandRight = cvRound(cols * 0.5 + 5);
    }
    const int lowerPart = cvRound(0.45 * rows);
    cv::Mat mask = cv::Mat::zeros(copy->size(), copy->type());
    // With 100 rows the kept area starts at row 45; 15 columns on either side stay black.
    cv::rectangle(mask, cv::Rect(sideMargin, lowerPart, cols - 2 * sideMargin, rows - lowerPart),
                  cv::Scalar(255, 255, 255, 0), cv::FILLED, cv::LINE_8, 0);
    cv::bitwise_and(*copy, mask, *copy);

    ContourFinder finder;
    ContourFinder::Contours regions =
        finder.getAllContours(copy->clone(), cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    if (regions.empty()) {
        return notFound();
    }
    regions = finder.removeSmallContours(regions, cvRound(0.25 * cols), minHeight);
    if (regions.empty()) {
        return notFound();
    }
    const std::vector<cv::Point> layer = chooseMeatLayer(regions);
    // The empty answer of chooseMeatLayer ends here, as does a region of a single point.
    if (layer.size() < 2) {
        return notFound();
    }
    const cv::Rect box = cv::boundingRect(layer);
    return found(layer, cv::Point(box.x + cvRound(box.width * 0.5), box.y));
}
