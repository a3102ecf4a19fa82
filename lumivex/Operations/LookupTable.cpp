/*
 * Maps 8-bit pixels through a host's function by way of a table. transformData checks the inputs,
 * fills the table and lets OpenCV apply it; calculate only forwards to it.
 */
#include "lumivex/Operations/LookupTable.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Validators/ImageValidator.h"

#include <opencv2/core.hpp>

LookupTable::LookupTable() : UnitFrame(UNIT_CONSTRUCT_STRING) {}

LookupTable::~LookupTable() = default;

ImgOpenCV* LookupTable::transformData(ImgOpenCV* image, Func<unsigned char, unsigned char>* func)
{
    if (!ImageValidator(image, this, "input").notNull().isValid()) {
        return nullptr;
    }
    if (func == nullptr) {
        setStatusMessage(UnitStatusError, "Function is null.");
        return nullptr;
    }
    const cv::Mat& pixels = *image->getDataConst();
    if (pixels.depth() != CV_8U) {
        setStatusMessage(UnitStatusError, "Input image is not CV_8UC{n}, where n is count of chanels.");
        return nullptr;
    }
    cv::Mat table(1, 256, CV_8UC1);
    // The function is called 256 times in rising order whatever the image's size, including for
    // values that no pixel has.
    for (int value = 0; value < 256; ++value) {
        table.at<unsigned char>(0, value) = func->apply(static_cast<unsigned char>(value));
    }
    cv::Mat mapped;
    // A one-channel table serves all channels of the image alike.
    cv::LUT(pixels, table, mapped);
    result->setImg(mapped);
    return result.get();
}

ImgOpenCV* LookupTable::calculate(ImgOpenCV* image, Func<unsigned char, unsigned char>* func)
{
    return transformData(image, func);
}
