#pragma once

#include "lumivex/LumivexExport.h"

class ImgOpenCV;
class Unit;

// A draw model knows one figure and paints it into the image it is handed.
// It is no unit: it has no status of its own and reports every fault through
// the unit passed with the image, leaving the image as it was.
class LUMIVEX_EXPORT iDrawModel
{
public:
    virtual ~iDrawModel() = default;
    // Paints into input in place; a failure sets status 1 on the reporter.
    virtual void draw(Unit* reporter, ImgOpenCV* input) = 0;
};
