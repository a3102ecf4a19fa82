/*
 * Sets the shared mask to 1 outside the ellipse and 0 inside.
 */
#include "lumivex/Filters/DFTEdgeCore.h"

DFTEdgeCore::DFTEdgeCore(double axisRatio) : FrequencyMaskCore(UNIT_CONSTRUCT_STRING, axisRatio, 1, 0) {}

DFTEdgeCore::~DFTEdgeCore() = default;
