#pragma once

#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// A four-input operation whose result belongs to the unit.
class LUMIVEX_EXPORT iQuaternaryOperation : public virtual iUnitController
{
public:
    ~iQuaternaryOperation() override = default;
    virtual ImgOpenCV* calculate(ImgOpenCV* input1, ImgOpenCV* input2, ImgOpenCV* input3, ImgOpenCV* input4) = 0;
};
