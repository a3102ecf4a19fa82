/*
 * Smooths an image with OpenCV's Gaussian filter: the constructor vets both kernel sides, and the
 * frame's calculate() reaches filter() only when neither was refused.
 */
#include "lumivex/Filters/GaussianBlur.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/imgproc.hpp>

namespace
{
bool positiveAndOdd(int side)
{
    // Zero passes the first test but fails the second, since 0 % 2 is 0: 5 is accepted, while 0, 4
    // and -3 are not.
    return side >= 0 && side % 2 == 1;
}
}

GaussianBlur::GaussianBlur(cv::Size kernelSize, double sigmaX, double sigmaY)
    : InPlaceFilter(UNIT_CONSTRUCT_STRING), kernelSize(kernelSize), sigmaX(sigmaX), sigmaY(sigmaY)
{
    if (!positiveAndOdd(kernelSize.width)) {
        rejectParameter("Gaussian blur kernel size width must be positive and odd");
    } else if (!positiveAndOdd(kernelSize.height)) {
        rejectParameter("Gaussian blur kernel size height must be positive and odd");
    }
}

GaussianBlur::~GaussianBlur() = default;

QString GaussianBlur::describeOperation() const
{
    return "Gaussian blur";
}

cv::Mat GaussianBlur::filter(ImgOpenCV* input)
{
    cv::Mat dst;
    cv::GaussianBlur(*input->getDataConst(), dst, kernelSize, sigmaX, sigmaY, cv::BORDER_DEFAULT);
    return dst;
}
