#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iBinaryOperation.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/ImageOperationUnit.h"

// The larger of the two elements, element by element. The result image is a
// member of the unit and the same object on every call.
class LUMIVEX_EXPORT ArraysMax : public ImageOperationUnit, public iBinaryOperation
{
    INSTANCE_COUNTED

public:
    ArraysMax();
    ~ArraysMax() override;

    ImgOpenCV* calculate(ImgOpenCV* input1, ImgOpenCV* input2) override;

private:
    ImgOpenCV result;
};
