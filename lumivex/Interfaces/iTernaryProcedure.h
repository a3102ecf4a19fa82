/*
 * Declares a call on three images that returns nothing; virtual inheritance keeps one controller
 * base per implementing class.
 */
#pragma once

#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// A three-input operation without result.
class LUMIVEX_EXPORT iTernaryProcedure : public virtual iUnitController
{
public:
    ~iTernaryProcedure() override = default;
    virtual void calculate(ImgOpenCV* input1, ImgOpenCV* input2, ImgOpenCV* input3) = 0;
};
