#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/Unit.h"

class ImgOpenCV;

// Masks the bright, wide regions of the lower part of the grey cut-out: the
// pixels brighter than a percentage of the mean brightness of that part.
class CARVANTA_EXPORT MeatPrepocesor : public Unit
{
    INSTANCE_COUNTED

public:
    MeatPrepocesor();
    ~MeatPrepocesor() override;

    // scale is a percentage of the mean (100 = the mean itself). The result
    // belongs to the unit and is refilled by every call; image is not changed.
    // NULL, with status 1, for an image that is not one 8-bit channel.
    ImgOpenCV* compute(ImgOpenCV* image, int scale);

private:
    OwnedResult<ImgOpenCV> result;
};
