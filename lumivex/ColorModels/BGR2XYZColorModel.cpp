/*
 * Selects COLOR_BGR2XYZ; the conversion itself runs in the inherited
 * ConversionColorModel::calculate.
 */
#include "lumivex/ColorModels/BGR2XYZColorModel.h"

#include <opencv2/imgproc.hpp>

BGR2XYZColorModel::BGR2XYZColorModel() : ConversionColorModel(UNIT_CONSTRUCT_STRING, cv::COLOR_BGR2XYZ) {}

BGR2XYZColorModel::~BGR2XYZColorModel() = default;
