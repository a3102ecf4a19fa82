#pragma once

#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// A one-input operation without result; success only through the unit's status.
class LUMIVEX_EXPORT iUnaryProcedure : public virtual iUnitController
{
public:
    ~iUnaryProcedure() override = default;
    virtual void calculate(ImgOpenCV* input) = 0;
};
