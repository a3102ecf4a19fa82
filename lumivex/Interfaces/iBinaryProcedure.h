/*
 * Declares a call on two images that returns nothing; virtual inheritance keeps one controller
 * base per implementing class.
 */
#pragma once

#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// A two-input operation without result.
class LUMIVEX_EXPORT iBinaryProcedure : public virtual iUnitController
{
public:
    ~iBinaryProcedure() override = default;
    virtual void calculate(ImgOpenCV* input1, ImgOpenCV* input2) = 0;
};
