#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Interfaces/iUnaryOperation.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/ImageOperationUnit.h"

// Inverts every bit of the image it is given, in place.
class LUMIVEX_EXPORT BitwiseNot : public ImageOperationUnit, public iUnaryOperation
{
    INSTANCE_COUNTED

public:
    BitwiseNot();
    ~BitwiseNot() override;

    // The image gets the inverse in a matrix of its own; other headers that
    // shared its pixels keep the old ones.
    void calculate(ImgOpenCV* image) override;
};
