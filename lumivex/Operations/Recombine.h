#pragma once

#include "lumivex/Base/Unit.h"
#include "lumivex/Interfaces/iUnaryOperation.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// Crops an image of any type to even rows and cols and swaps its diagonally
// opposite quadrants, in place.
class LUMIVEX_EXPORT Recombine : public Unit, public iUnaryOperation
{
    INSTANCE_COUNTED

public:
    Recombine();
    ~Recombine() override;

    void calculate(ImgOpenCV* img) override;
    Unit* getUnit() override;
};
