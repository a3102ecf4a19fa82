#pragma once

#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// A frame source: hands out images one at a time. A NULL frame (or false)
// means the read failed (status 1) or no frame is left (status 2).
class LUMIVEX_EXPORT iCapture : public virtual iUnitController
{
public:
    ~iCapture() override = default;
    // The next frame, in an image the source owns and reuses.
    virtual ImgOpenCV* getFrame() = 0;
    // The next frame copied into the caller's image.
    virtual bool fillFrame(ImgOpenCV* target) = 0;
};
