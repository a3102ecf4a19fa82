#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Interfaces/iBinaryOperation.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/ImageOperationUnit.h"

#include <memory>

// scale * input1 * input2 element by element, saturated to the result depth
// (dtype, or the inputs' depth for -1). The result image belongs to the unit
// and is the same object on every call.
class LUMIVEX_EXPORT Multiply : public ImageOperationUnit, public iBinaryOperation
{
    INSTANCE_COUNTED

public:
    Multiply(double scale, int dtype);
    ~Multiply() override;

    // multiplyImages, unchanged.
    ImgOpenCV* calculate(ImgOpenCV* input1, ImgOpenCV* input2) override;
    ImgOpenCV* multiplyImages(ImgOpenCV* input1, ImgOpenCV* input2);

private:
    const std::unique_ptr<ImgOpenCV> result;
    double scale;
    int dtype;
};
