/*
 * Selects COLOR_BGR2YCrCb for the inherited calculate; Cr comes before Cb in the result.
 */
#include "lumivex/ColorModels/BGR2YCrCbColorModel.h"

#include <opencv2/imgproc.hpp>

BGR2YCrCbColorModel::BGR2YCrCbColorModel() : ConversionColorModel(UNIT_CONSTRUCT_STRING, cv::COLOR_BGR2YCrCb) {}

BGR2YCrCbColorModel::~BGR2YCrCbColorModel() = default;
