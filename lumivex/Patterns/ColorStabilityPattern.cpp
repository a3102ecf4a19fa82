/*
 * Stores the average colour learnt for one channel, which ColorStability writes when learning and
 * reads when measuring.
 */
#include "lumivex/Patterns/ColorStabilityPattern.h"

ColorStabilityPattern::ColorStabilityPattern() : avgColor(0.0) {}

ColorStabilityPattern::~ColorStabilityPattern() = default;

void ColorStabilityPattern::setAvgColor(double avgColor)
{
    this->avgColor = avgColor;
}

double ColorStabilityPattern::getAvgColor()
{
    return avgColor;
}
