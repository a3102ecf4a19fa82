#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/FindPointBase.h"
#include "carvanta/CoreModels/iPointFind.h"

// Finds the skin point of a binary edge image: the top of the contour that
// a line along the top rows forms with every edge touching it, placed in the
// middle column.
class CARVANTA_EXPORT FindSkin : public iPointFind, public FindPointBase
{
    INSTANCE_COUNTED

public:
    FindSkin();
    ~FindSkin() override;

    FindPointData* findPoint(ImgOpenCV* image) override;
};
