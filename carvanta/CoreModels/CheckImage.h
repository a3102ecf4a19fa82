#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/Unit.h"

class ImgOpenCV;

// Accepts an image for measuring when it is 800 x 600 and its label reads
// "8.3"; the answer is a Carvanta::Status::Code.
class CARVANTA_EXPORT CheckImage : public Unit
{
    INSTANCE_COUNTED

public:
    CheckImage();
    ~CheckImage() override;

    // The unit's own result code, overwritten by every call.
    int* check(ImgOpenCV* image);

private:
    int result;
};
