/*
 * Averages each pixel with its neighbours under the kernel into a new matrix.
 */
#include "lumivex/Filters/Blur.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/imgproc.hpp>

Blur::Blur(cv::Size kernelSize, cv::Point anchor)
    : InPlaceFilter(UNIT_CONSTRUCT_STRING), kernelSize(kernelSize), anchor(anchor)
{
}

Blur::~Blur() = default;

void Blur::checkInput(ImageValidator& validator)
{
    validator.oneChannel();
}

QString Blur::describeOperation() const
{
    return "box filter";
}

cv::Mat Blur::filter(ImgOpenCV* input)
{
    cv::Mat dst;
    // BORDER_DEFAULT mirrors the image at its border without repeating the edge pixel, so the
    // kernel is full there too.
    cv::blur(*input->getDataConst(), dst, kernelSize, anchor, cv::BORDER_DEFAULT);
    return dst;
}
