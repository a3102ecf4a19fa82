#pragma once

#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// Changes the image it is given in place.
class LUMIVEX_EXPORT iUnaryOperation : public virtual iUnitController
{
public:
    ~iUnaryOperation() override = default;
    virtual void calculate(ImgOpenCV* image) = 0;
};
