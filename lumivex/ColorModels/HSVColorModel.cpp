/*
 * Passes COLOR_BGR2HSV to the base, just as BGR2HSVColorModel does.
 */
#include "lumivex/ColorModels/HSVColorModel.h"

#include <opencv2/imgproc.hpp>

HSVColorModel::HSVColorModel() : ConversionColorModel(UNIT_CONSTRUCT_STRING, cv::COLOR_BGR2HSV) {}

HSVColorModel::~HSVColorModel() = default;
