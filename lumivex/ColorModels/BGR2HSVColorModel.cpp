/*
 * Selects COLOR_BGR2HSV for the inherited calculate, which checks, converts and stores.
 */
#include "lumivex/ColorModels/BGR2HSVColorModel.h"

#include <opencv2/imgproc.hpp>

BGR2HSVColorModel::BGR2HSVColorModel() : ConversionColorModel(UNIT_CONSTRUCT_STRING, cv::COLOR_BGR2HSV) {}

BGR2HSVColorModel::~BGR2HSVColorModel() = default;
