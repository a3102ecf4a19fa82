/*
 * Selects COLOR_HSV2BGR for the inherited calculate, which reads value from the third channel.
 */
#include "lumivex/ColorModels/HSV2BGRColorModel.h"

#include <opencv2/imgproc.hpp>

HSV2BGRColorModel::HSV2BGRColorModel() : ConversionColorModel(UNIT_CONSTRUCT_STRING, cv::COLOR_HSV2BGR) {}

HSV2BGRColorModel::~HSV2BGRColorModel() = default;
