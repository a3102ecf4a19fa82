/*
 * Applies a morphological operation, passed in as a function pointer, with a structuring element
 * that is either built from a shape and size or supplied by the caller. The building constructor
 * turns a failure into a stored refusal, so the frame stops before filter() could use the missing
 * element. A supplied kernel is not checked here; OpenCV judges it at the call.
 */
#include "lumivex/Filters/MorphologyFilter.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/imgproc.hpp>

#include <climits>
#include <memory>

MorphologyFilter::MorphologyFilter(QString unitName, QString className, QString operationName, Operation operation,
                                   Element shape, int size, int iterations, cv::Point anchor)
    : InPlaceFilter(unitName), anchor(anchor), iterations(iterations), operationName(operationName),
      operation(operation)
{
    buildElement(className, shape, size);
}

MorphologyFilter::MorphologyFilter(QString unitName, QString operationName, Operation operation, cv::Mat kernel,
                                   int iterations, cv::Point anchor)
    : InPlaceFilter(unitName), kernel(kernel), anchor(anchor), iterations(iterations), operationName(operationName),
      operation(operation)
{
}

MorphologyFilter::~MorphologyFilter() = default;

void MorphologyFilter::buildElement(const QString& className, Element shape, int size)
{
    // OpenCV throws on an element it cannot build; the unit refuses the
    // size instead. A side beyond int is refused before it is computed.
    if (size < 0) {
        rejectParameter(className + " structuring element size must be 0 or greater");
        return;
    }
    // Size 1 gives side 3 with its centre at (1, 1). The sum is done in long long because size
    // 2147483647 gives 4294967295, beyond int; 1073741823 is the largest size that passes the test
    // below.
    const long long side = 2LL * size + 1;
    if (side <= INT_MAX) {
        try {
            kernel = cv::getStructuringElement(shape, cv::Size(static_cast<int>(side), static_cast<int>(side)), cv::Point(size, size));
            return;
        } catch (const cv::Exception&) {
            // A shape code OpenCV does not know, or an element too large.
        }
    }
    // Both an oversized side and a caught exception end here, with kernel still empty. The refusal
    // matters: OpenCV would read an empty kernel as a 3 by 3 rectangle.
    rejectParameter(className + " structuring element of shape " + QString::number(shape) + " and size " +
                    QString::number(size) + " cannot be built");
}

void MorphologyFilter::checkInput(ImageValidator& validator)
{
    validator.oneChannel();
}

QString MorphologyFilter::describeOperation() const
{
    return operationName;
}

cv::Mat MorphologyFilter::filter(ImgOpenCV* input)
{
    // The operation writes over its source, so it gets a copy that this pointer owns. The returned
    // matrix shares the copy's pixels by reference count and outlives it.
    const std::unique_ptr<cv::Mat> work(input->getCopy());
    operation(*work, *work, kernel, anchor, iterations, cv::BORDER_CONSTANT, cv::morphologyDefaultBorderValue());
    return *work;
}
