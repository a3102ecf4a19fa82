#pragma once

#include "lumivex/LumivexExport.h"

class ImgOpenCV;
class Unit;

// A draw model paints itself into an image and reports faults through the
// status of the reporting unit.
class LUMIVEX_EXPORT iDrawModel
{
public:
    virtual ~iDrawModel() = default;
    virtual void draw(Unit* reporter, ImgOpenCV* image) = 0;
};
