/*
 * Selects COLOR_BGR2GRAY for the inherited calculate, which leaves a single-channel output.
 */
#include "lumivex/ColorModels/GrayscaleColorModel.h"

#include <opencv2/imgproc.hpp>

GrayscaleColorModel::GrayscaleColorModel() : ConversionColorModel(UNIT_CONSTRUCT_STRING, cv::COLOR_BGR2GRAY) {}

GrayscaleColorModel::~GrayscaleColorModel() = default;
