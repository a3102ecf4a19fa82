/*
 * Turns a grey image into a mask of its bright regions in three narrowing steps. The part above 45
 * percent of the height is blanked, then a fixed and a relative threshold zero the darker pixels,
 * and last the small regions are dropped. The work image keeps the grey values throughout, since
 * the mean needs them, while one mask is reused for each step.
 */
#include "carvanta/CoreModels/MeatPrepocesor.h"

#include "carvanta/CoreModels/GreyInputCheck.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Utils/ContourFinder.h"

#include <opencv2/imgproc.hpp>

#include <climits>

namespace
{
const cv::Scalar white(255, 255, 255, 0);
// Pixels this dark are never meat.
const double darkest = 40;
const int minHeight = 10;

// Every non-zero pixel of the work image, white.
void maskOf(const cv::Mat& work, cv::Mat& mask)
{
    mask.setTo(0);
    cv::threshold(work, mask, 0, 255, cv::THRESH_BINARY);
}
}

MeatPrepocesor::MeatPrepocesor() = default;

MeatPrepocesor::~MeatPrepocesor() = default;

ImgOpenCV* MeatPrepocesor::compute(ImgOpenCV* image, int scale)
{
    // Any other image would make the masked mean throw.
    if (GreyInputCheck::refused(image, this, "image")) {
        return nullptr;
    }
    cv::Mat work = image->getDataConst()->clone();
    cv::Mat mask = cv::Mat::zeros(work.size(), work.type());
    // With 600 rows this is 270, so rows 270 to 599 stay.
    const int lowerPart = cvRound(0.45 * work.rows);
    cv::rectangle(mask, cv::Rect(0, lowerPart, work.cols, work.rows - lowerPart), white, cv::FILLED, cv::LINE_8, 0);
    cv::bitwise_and(work, mask, work);

    cv::threshold(work, work, darkest, 255, cv::THRESH_TOZERO);
    maskOf(work, mask);
    // Averages the surviving pixels only; the blanked ones would pull the mean down.
    const double mean = cv::mean(work, mask)[0];
    // A scale of 120 and a mean of 100 give 120, so values from 121 up stay.
    const int level = cvRound(scale / 100.0 * mean);
    cv::threshold(work, work, level, 255, cv::THRESH_TOZERO);
    maskOf(work, mask);

    ContourFinder finder;
    ContourFinder::Contours regions = finder.getAllContours(mask, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE);
    // The width bound follows the image: 80 for 800 columns.
    regions = finder.removeSmallContours(regions, cvRound(0.1 * work.cols), minHeight);
    mask.setTo(0);
    cv::drawContours(mask, regions, -1, white, cv::FILLED, cv::LINE_8, cv::noArray(), INT_MAX, cv::Point(0, 0));
    result->setImg(mask);
    return result.get();
}
