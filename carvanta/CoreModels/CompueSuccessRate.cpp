/*
 * Rewrites the confidences of the fat and meat points in place and keeps their coordinates.
 */
#include "carvanta/CoreModels/CompueSuccessRate.h"

#include "carvanta/CoreModels/ImageOutput.h"

namespace
{
bool wasFound(const RecognizedPoint& p)
{
    return p.x != -1.0 && p.y != -1.0;
}
}

CompueSuccessRate::CompueSuccessRate() = default;

CompueSuccessRate::~CompueSuccessRate() = default;

void CompueSuccessRate::compute(ImageOutput* output, int firstThreshold, int threshold, int firstScale, int scale)
{
    const RecognizedPoint fat = output->getPoint2();
    if (wasFound(fat)) {
        // A threshold lowered from 100 to 97 gives 100 + 5 * (-3) = 85; 21 steps down would give
        // -5.
        output->setPoint2({fat.x, fat.y, 100 + 5 * (threshold - firstThreshold)});
    }
    const RecognizedPoint meat = output->getPoint3();
    if (wasFound(meat)) {
        output->setPoint3({meat.x, meat.y, 100 + (scale - firstScale)});
    }
}
