#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/Unit.h"

class FindPointData;
class ImgOpenCV;

// Moves a found point onto a better place of its own contour: mode 2 up to
// the contour's upper edge in the point's column, mode 3 to the deepest point
// of the contour's top edge. The image gives only the size of the drawings.
class CARVANTA_EXPORT EnhancePoint : public Unit
{
    INSTANCE_COUNTED

public:
    // keepSingle is handed to the top-edge search of mode 3.
    explicit EnhancePoint(bool keepSingle);
    ~EnhancePoint() override;

    // Does nothing for a point that was not found or another mode.
    void enhance(FindPointData* point, ImgOpenCV* image, int mode);
    // A point outside its contour's columns, or whose record holds no
    // contour, stays where it is.
    void moveY(FindPointData* point, ImgOpenCV* image);
    // A record without a contour keeps its point.
    void moveToMax(FindPointData* point, ImgOpenCV* image);

private:
    bool keepSingle;
};
