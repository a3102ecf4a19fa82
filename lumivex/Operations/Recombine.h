#pragma once

#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iUnaryOperation.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// Crops an image of any type to even rows and cols and swaps its diagonally
// opposite quadrants, in place.
class LUMIVEX_EXPORT Recombine : public UnitFrame<iUnaryOperation>
{
    INSTANCE_COUNTED

public:
    Recombine();
    ~Recombine() override;

    void calculate(ImgOpenCV* img) override;
};
