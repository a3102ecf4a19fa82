/*
 * Builds an elliptic mask to fit each image and multiplies the image by it. refusal and filter
 * take their sizes from the same semiAxis, so the range the first accepts is the range the second
 * converts to int; filter relies on that check having passed.
 */
#include "lumivex/Filters/FrequencyMaskCore.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/imgproc.hpp>

#include <climits>
#include <cmath>

namespace
{
bool drawable(double semiAxis)
{
    // NaN fails both comparisons, so a NaN axisRatio is refused as well.
    return semiAxis >= 1 && semiAxis <= INT_MAX;
}
}

FrequencyMaskCore::FrequencyMaskCore(QString unitName, double axisRatio, double background, double inside)
    : InPlaceFilter(unitName), axisRatio(axisRatio), background(background), inside(inside)
{
}

FrequencyMaskCore::~FrequencyMaskCore() = default;

double FrequencyMaskCore::semiAxis(int side) const
{
    // Stays a double because the product may exceed int. With a ratio of 0.3, 5 pixels give 1.5,
    // cut to 1; 3 pixels give 0.9, cut to 0, which is refused.
    return std::trunc(side * axisRatio);
}

void FrequencyMaskCore::checkInput(ImageValidator& validator)
{
    validator.oneChannel();
}

QString FrequencyMaskCore::refusal(const cv::Mat& checked) const
{
    const double width = semiAxis(checked.cols);
    const double height = semiAxis(checked.rows);
    if (drawable(width) && drawable(height)) {
        return QString();
    }
    return "input has wrong size for the mask(input has " + QString::number(checked.cols) + " cols and " +
           QString::number(checked.rows) + " rows, which give semi-axes of " + QString::number(width, 'f', 0) +
           " x " + QString::number(height, 'f', 0) + " pixels instedOf 1 to " + QString::number(INT_MAX) +
           " pixels)";
}

QString FrequencyMaskCore::describeOperation() const
{
    return "the frequency mask";
}

InPlaceFilter::WriteBack FrequencyMaskCore::writeBack() const
{
    return WriteBack::OwnBuffer;
}

cv::Mat FrequencyMaskCore::filter(ImgOpenCV* input)
{
    const cv::Mat& image = *input->getDataConst();
    const cv::Size semiAxes(static_cast<int>(semiAxis(image.cols)), static_cast<int>(semiAxis(image.rows)));
    cv::Mat mask(image.size(), image.type(), cv::Scalar::all(background));
    cv::ellipse(mask, cv::Point(image.cols / 2, image.rows / 2), semiAxes, 0, 0, 360,
                cv::Scalar(inside, inside, inside, 0), cv::FILLED, cv::LINE_8, 0);
    // Turns the step at the ellipse into a ramp, rounded to whole numbers in an integer mask. A
    // 100 x 80 image at ratio 0.25 gets a 25 x 20 box.
    cv::blur(mask, mask, semiAxes, cv::Point(-1, -1), cv::BORDER_DEFAULT);
    cv::Mat masked;
    // Depth -1 keeps the image's type, so 8-bit products saturate: 2 x 255 gives 255.
    cv::multiply(mask, image, masked, 1.0, -1);
    return masked;
}
