#pragma once

#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// Showing an image in a window.
class LUMIVEX_EXPORT iShow : public virtual iUnitController
{
public:
    ~iShow() override = default;
    virtual void show(ImgOpenCV* image) = 0;
};
