/*
 * Sets the shared mask to 0 outside the ellipse and 255 inside.
 */
#include "lumivex/Filters/DFTBlurCore.h"

DFTBlurCore::DFTBlurCore(double axisRatio) : FrequencyMaskCore(UNIT_CONSTRUCT_STRING, axisRatio, 0, 255) {}

DFTBlurCore::~DFTBlurCore() = default;
