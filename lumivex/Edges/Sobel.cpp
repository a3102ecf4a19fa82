/*
 * Turns a one-channel image into absolute gradients along x, y or both, blends or selects them in
 * detect, and optionally binarizes the result. The base class calls detect with its temporary
 * copy; within this class the inherited threshold matters only for binarizing.
 */
#include "lumivex/Edges/Sobel.h"

#include <opencv2/imgproc.hpp>

namespace
{
const int otsuThreshold = -1;
}

Sobel::Sobel(bool useX, bool useY, bool binarize, int dx, int dy, int ksize)
    : EdgeDetector(UNIT_CONSTRUCT_STRING, "Sobel", otsuThreshold), useX(useX), useY(useY), binarize(binarize), dx(dx),
      dy(dy), ksize(ksize)
{
}

Sobel::~Sobel() = default;

QString Sobel::describeOperation() const
{
    return "the Sobel gradient of x order " + QString::number(dx) + ", y order " + QString::number(dy) +
           " and kernel size " + QString::number(ksize);
}

cv::Mat Sobel::absoluteGradient(const cv::Mat& work, int orderX, int orderY) const
{
    cv::Mat gradient;
    // Signed 16 bits keep falling slopes, which unsigned 8 bits would cut to 0; a gradient of -300
    // then becomes 255 in the saturating absolute value.
    cv::Sobel(work, gradient, CV_16S, orderX, orderY, ksize, 1.0, 0.0, cv::BORDER_DEFAULT);
    cv::Mat absolute;
    cv::convertScaleAbs(gradient, absolute);
    return absolute;
}

void Sobel::binarizeInPlace(cv::Mat& gradient) const
{
    if (threshold == otsuThreshold) {
        // Otsu's method ignores the 0.0 and picks the level from the histogram.
        cv::threshold(gradient, gradient, 0.0, 255.0, cv::THRESH_BINARY | cv::THRESH_OTSU);
    } else {
        // The comparison is strict: at threshold 100, a value of 100 becomes 0 and 101 becomes
        // 255.
        cv::threshold(gradient, gradient, static_cast<double>(threshold), 255.0, cv::THRESH_BINARY);
    }
}

cv::Mat Sobel::detect(cv::Mat& work)
{
    cv::Mat x;
    cv::Mat y;
    if (useX) {
        x = absoluteGradient(work, dx, 0);
    }
    if (useY) {
        y = absoluteGradient(work, 0, dy);
    }
    cv::Mat gradient;
    if (useX && useY) {
        cv::addWeighted(x, 0.5, y, 0.5, 0.0, gradient);
    } else if (useX) {
        gradient = x;
    } else if (useY) {
        gradient = y;
    }
    if (binarize && !gradient.empty()) {
        binarizeInPlace(gradient);
    }
    return gradient;
}
