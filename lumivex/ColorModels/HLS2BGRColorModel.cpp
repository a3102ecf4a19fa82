/*
 * Selects COLOR_HLS2BGR for the inherited calculate, which reads lightness from the second
 * channel.
 */
#include "lumivex/ColorModels/HLS2BGRColorModel.h"

#include <opencv2/imgproc.hpp>

HLS2BGRColorModel::HLS2BGRColorModel() : ConversionColorModel(UNIT_CONSTRUCT_STRING, cv::COLOR_HLS2BGR) {}

HLS2BGRColorModel::~HLS2BGRColorModel() = default;
