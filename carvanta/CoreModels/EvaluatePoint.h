#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/Unit.h"

class FindPointData;
class ImgOpenCV;

// Rejects a found point whose grey value lies more than 10 below or above
// the brightest grey value around its contour.
class CARVANTA_EXPORT EvaluatePoint : public Unit
{
    INSTANCE_COUNTED

public:
    EvaluatePoint();
    ~EvaluatePoint() override;

    // A point outside the image, or whose record holds no contour, is kept
    // unjudged; an image that is not one 8-bit channel sets status 1.
    void evaluate(FindPointData* point, ImgOpenCV* image);
    // The brightest grey value in the contour's box, grown for narrow boxes;
    // -1 with status 1 for an image that is not one 8-bit channel.
    int getMaxPixel(FindPointData* point, ImgOpenCV* image);
};
