/*
 * Maps pixels through a table rebuilt at each call, so a new level count applies from the next
 * image. table() relies on setLevels() having refused counts below 1, which keeps its divisions
 * away from 0.
 */
#include "lumivex/Filters/Posterize.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/core.hpp>

#include <algorithm>

Posterize::Posterize(int levels) : InPlaceFilter(UNIT_CONSTRUCT_STRING), levelCount(levels)
{
    setLevels(levels);
}

Posterize::~Posterize() = default;

void Posterize::setLevels(int levels)
{
    levelCount = levels;
    if (levels < 1 || levels > 255) {
        rejectParameter("Parameter levels(value =" + QString::number(levels) + ") is out of range <1, 255>.");
    } else {
        acceptParameter();
    }
}

int Posterize::levels() const
{
    return levelCount;
}

QString Posterize::describeOperation() const
{
    // OpenCV's look-up takes only 8-bit images.
    return "the look-up table";
}

cv::Mat Posterize::table() const
{
    cv::Mat lut(1, 256, CV_8UC1, cv::Scalar(0));
    // One level is bucket 0 alone, which maps to 0; the formula would divide
    // by levels - 1 = 0.
    if (levelCount == 1) {
        return lut;
    }
    const int step = 256 / levelCount;
    for (int i = 0; i < 256; ++i) {
        // With 4 levels the step is 64: value 100 falls in bucket 1 and gives 64 * 4 / 3 = 85,
        // while 200 falls in bucket 3 and gives 256, which the clamp lowers to 255.
        const int level = (i / step) * step * levelCount / (levelCount - 1);
        lut.at<uchar>(0, i) = static_cast<uchar>(std::min(level, 255));
    }
    return lut;
}

cv::Mat Posterize::filter(ImgOpenCV* input)
{
    cv::Mat dst;
    cv::LUT(*input->getDataConst(), table(), dst);
    return dst;
}
