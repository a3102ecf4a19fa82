#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Interfaces/iBinaryOperation.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/ImageOperationUnit.h"

#include <memory>

// input1 - input2 element by element, saturated to the element type.
// The result image belongs to the unit and is the same object on every call.
class LUMIVEX_EXPORT Subtract : public ImageOperationUnit, public iBinaryOperation
{
    INSTANCE_COUNTED

public:
    Subtract();
    ~Subtract() override;

    ImgOpenCV* calculate(ImgOpenCV* input1, ImgOpenCV* input2) override;

private:
    const std::unique_ptr<ImgOpenCV> result;
};
