/*
 * Cuts a rectangular region out of an image and hands it back in a result image that the unit
 * owns. The calculate forms forward to getSubMatrix, and the rectangle form turns its rectangle
 * into two corners, so every request passes through cornersValid before any pixel is addressed. A
 * refused request returns NULL and leaves the result image untouched.
 */
#include "lumivex/Operations/SubMatrix.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/CoordinateCheck.h"
#include "lumivex/Validators/ImageValidator.h"

#include <algorithm>
#include <climits>

SubMatrix::SubMatrix() : UnitFrame(UNIT_CONSTRUCT_STRING) {}

SubMatrix::~SubMatrix() = default;

namespace
{
// Clamps to the int range: 2147483647 + 1 gives 2147483647, not a wrapped negative number.
int saturatedSum(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, sum)));
}
}

// A coordinate from 0 to `highest`; the message names the image's size.
bool SubMatrix::coordinateInRange(int value, int highest, int size, const QString& axis)
{
    return CoordinateCheck::inRange(*this, "SubMatrix " + axis + " (", value, highest, size);
}

bool SubMatrix::cornersValid(const cv::Mat& image, const cv::Point_<int>* topLeft, const cv::Point_<int>* bottomRight)
{
    if (topLeft == nullptr || bottomRight == nullptr) {
        setStatusMessage(UnitStatusError, topLeft == nullptr ? "SubMatrix top left corner is NULL"
                                                             : "SubMatrix bottom right corner is NULL");
        return false;
    }
    // The far corner may equal the image size because it is exclusive: with 640 columns the left
    // edge may be 0 to 639, the right edge 0 to 640. The chain stops at the first coordinate that
    // fails.
    if (!coordinateInRange(topLeft->x, image.cols - 1, image.cols, "top left horizontal axis") ||
        !coordinateInRange(bottomRight->x, image.cols, image.cols, "bottom right horizontal axis") ||
        !coordinateInRange(topLeft->y, image.rows - 1, image.rows, "top left vertical axis") ||
        !coordinateInRange(bottomRight->y, image.rows, image.rows, "bottom right vertical axis")) {
        return false;
    }
    // Corners in reverse order pass the range checks but describe no region.
    if (bottomRight->x < topLeft->x || bottomRight->y < topLeft->y) {
        setStatusMessage(UnitStatusError, "SubMatrix bottom right corner (" + QString::number(bottomRight->x) + ", " +
                                              QString::number(bottomRight->y) + ") lies before top left corner (" +
                                              QString::number(topLeft->x) + ", " + QString::number(topLeft->y) + ")");
        return false;
    }
    return true;
}

ImgOpenCV* SubMatrix::getSubMatrix(ImgOpenCV* image, cv::Point_<int>* topLeft, cv::Point_<int>* bottomRight)
{
    if (!ImageValidator(image, this, "input").notNull().isValid()) {
        return nullptr;
    }
    const cv::Mat& pixels = *image->getDataConst();
    if (!cornersValid(pixels, topLeft, bottomRight)) {
        return nullptr;
    }
    // Rows come first, then columns. cv::Range leaves out its end, so x from 10 to 15 takes
    // columns 10 to 14. The region is a header over the source's pixels, not a copy.
    const cv::Mat region = pixels(cv::Range(topLeft->y, bottomRight->y), cv::Range(topLeft->x, bottomRight->x));
    result->setImg(region);
    // The same object is returned each time, so a later successful call changes what earlier
    // callers hold.
    return result.get();
}

ImgOpenCV* SubMatrix::getSubMatrix(ImgOpenCV* image, cv::Rect_<int>* rect)
{
    if (rect == nullptr) {
        // The image is checked first, so when both arguments are NULL the image is the one
        // reported.
        if (ImageValidator(image, this, "input").notNull().isValid()) {
            setStatusMessage(UnitStatusError, "SubMatrix rectangle is NULL");
        }
        return nullptr;
    }
    // A negative width or height puts the far corner before the near one, which cornersValid
    // refuses.
    cv::Point_<int> topLeft(rect->x, rect->y);
    // A far corner past the int range is out of range anyway; summing in
    // 64 bits keeps the sum itself defined.
    cv::Point_<int> bottomRight(saturatedSum(rect->x, rect->width), saturatedSum(rect->y, rect->height));
    return getSubMatrix(image, &topLeft, &bottomRight);
}

ImgOpenCV* SubMatrix::calculate(ImgOpenCV* image, cv::Point_<int>* topLeft, cv::Point_<int>* bottomRight)
{
    return getSubMatrix(image, topLeft, bottomRight);
}

ImgOpenCV* SubMatrix::calculate(ImgOpenCV* image, cv::Rect_<int>* rect)
{
    return getSubMatrix(image, rect);
}
