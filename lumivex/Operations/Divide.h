#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Interfaces/iBinaryOperation.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/ImageOperationUnit.h"

#include <memory>

// input1 / input2 element by element as 32-bit floats, 0 where the divisor is 0.
// The result image belongs to the unit and is the same object on every call.
class LUMIVEX_EXPORT Divide : public ImageOperationUnit, public iBinaryOperation
{
    INSTANCE_COUNTED

public:
    Divide();
    ~Divide() override;

    ImgOpenCV* calculate(ImgOpenCV* input1, ImgOpenCV* input2) override;

private:
    const std::unique_ptr<ImgOpenCV> result;
};
