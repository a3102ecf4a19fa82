/*
 * Judges a found point against the brightest grey value near its contour and marks it missing when
 * the two differ too much. evaluate first sorts out the cases it cannot judge, then takes the
 * reference from getMaxPixel, which masks a box around the contour and searches the masked copy.
 */
#include "carvanta/CoreModels/EvaluatePoint.h"

#include "carvanta/CarvantaLogSites.h"
#include "carvanta/CoreModels/FindPointData.h"
#include "carvanta/CoreModels/GreyInputCheck.h"
#include "carvanta/CoreModels/PointRecord.h"
#include "lumivex/Base/SourceLog.h"
#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/imgproc.hpp>

#include <cstdlib>

namespace
{
const int tolerance = 10;
}

EvaluatePoint::EvaluatePoint() = default;

EvaluatePoint::~EvaluatePoint() = default;

int EvaluatePoint::getMaxPixel(FindPointData* point, ImgOpenCV* image)
{
    if (GreyInputCheck::refused(image, this, "image")) {
        return -1;
    }
    const cv::Mat& grey = *image->getDataConst();
    const std::vector<cv::Point>* contour = PointRecord::chosenContour(point);
    const cv::Rect box = contour == nullptr ? cv::Rect() : cv::boundingRect(*contour);
    cv::Mat mask = cv::Mat::zeros(grey.size(), grey.type());
    cv::rectangle(mask, box, cv::Scalar(255, 255, 255, 0), cv::FILLED, cv::LINE_8, 0);
    // Narrow boxes grow on every side to take in more of their surroundings.
    const int shortfall = cvRound(0.35 * grey.cols) - box.width;
    if (shortfall > 0) {
        // Each pass adds one pixel per side. With 200 columns the target is 70; a box 30 wide
        // falls short by 40, so 10 passes make it 50 wide, away from the borders.
        cv::dilate(mask, mask, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)), cv::Point(-1, -1),
                   cvRound(0.25 * shortfall), cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    }
    cv::Mat surroundings;
    // Pixels outside the mask are zero in the new matrix, so they cannot raise the maximum.
    grey.copyTo(surroundings, mask);
    double brightest = 0;
    cv::minMaxLoc(surroundings, nullptr, &brightest);
    return cvRound(brightest);
}

void EvaluatePoint::evaluate(FindPointData* point, ImgOpenCV* image)
{
    const cv::Point p = point->getPoint();
    // Checking the image here keeps the -1 of a refused getMaxPixel out of the difference below.
    if (!PointRecord::isFound(p) || GreyInputCheck::refused(image, this, "image")) {
        return;
    }
    const cv::Mat& grey = *image->getDataConst();
    if (PointRecord::chosenContour(point) == nullptr || !cv::Rect(0, 0, grey.cols, grey.rows).contains(p)) {
        return;
    }
    const int difference = std::abs(getMaxPixel(point, image) - grey.at<uchar>(p));
    SourceLog::write(LogLevel::Trace, CarvantaLogSites::pointDifference, TypeName::ofObject(*this),
                     QString::number(difference));
    // With a brightest value of 200, a point of grey 190 stays and one of 189 is rejected.
    if (difference > tolerance) {
        point->setPoint(cv::Point(-1, -1));
    }
}
