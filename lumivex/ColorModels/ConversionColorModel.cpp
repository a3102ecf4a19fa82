/*
 * Runs one cvtColor call, chosen by the code given at construction, and copies its result into the
 * inherited output. An empty or failed input also replaces the output, so the previous call's
 * image is never returned as this call's.
 */
#include "lumivex/ColorModels/ConversionColorModel.h"

#include "lumivex/Base/OpenCVGuard.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/imgproc.hpp>

namespace
{
const QString inputName = "input";
}

ConversionColorModel::ConversionColorModel(QString unitName, int conversionCode)
    : ColorModel(unitName), conversionCode(conversionCode)
{
}

ConversionColorModel::~ConversionColorModel() = default;

ImgOpenCV* ConversionColorModel::calculate(ImgOpenCV* input)
{
    if (input == nullptr || input->getDataConst()->empty()) {
        // Reported only while the status is clear; a caller that set it
        // already sees the failure.
        ImageValidator(input, this, inputName).notNull();
        output->setImg(cv::Mat());
        return output.get();
    }
    // A separate destination lets the input be this model's own output, because setImg releases
    // the old pixels before it copies.
    cv::Mat result;
    const bool converted = OpenCVGuard::run(*this, inputName, *input->getDataConst(),
                                            "colour conversion " + QString::number(conversionCode),
                                            [&] { cv::cvtColor(*input->getData(), result, conversionCode, 0); });
    output->setImg(converted ? result : cv::Mat());
    return output.get();
}
