/*
 * Selects COLOR_BGR2HLS for the inherited calculate, so lightness is stored before saturation.
 */
#include "lumivex/ColorModels/BGR2HLSColorModel.h"

#include <opencv2/imgproc.hpp>

BGR2HLSColorModel::BGR2HLSColorModel() : ConversionColorModel(UNIT_CONSTRUCT_STRING, cv::COLOR_BGR2HLS) {}

BGR2HLSColorModel::~BGR2HLSColorModel() = default;
