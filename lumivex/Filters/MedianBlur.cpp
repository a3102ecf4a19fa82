/*
 * Runs OpenCV's median filter into a new matrix, with the aperture side checked once, in the
 * constructor.
 */
#include "lumivex/Filters/MedianBlur.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <opencv2/imgproc.hpp>

MedianBlur::MedianBlur(int kernelSize) : InPlaceFilter(UNIT_CONSTRUCT_STRING), kernelSize(kernelSize)
{
    if (kernelSize <= 1) {
        rejectParameter("Median blur kernel size width must be greater than 1 and odd");
    } else if (kernelSize % 2 == 0) {
        rejectParameter("Median blur kernel size width must be odd example 3, 5, 7 ...");
    }
}

MedianBlur::~MedianBlur() = default;

QString MedianBlur::describeOperation() const
{
    return "median blur";
}

cv::Mat MedianBlur::filter(ImgOpenCV* input)
{
    cv::Mat dst;
    // Above side 5 OpenCV takes only 8-bit images; a float image then ends in the frame's error
    // status.
    cv::medianBlur(*input->getDataConst(), dst, kernelSize);
    return dst;
}
