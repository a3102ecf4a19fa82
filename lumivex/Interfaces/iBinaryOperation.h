/*
 * Fixes the generic two-input operation to ImgOpenCV for both inputs and the result.
 */
#pragma once

#include "lumivex/Interfaces/iBinaryOperationG.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// The two-image operation.
class LUMIVEX_EXPORT iBinaryOperation : public iBinaryOperationG<ImgOpenCV, ImgOpenCV, ImgOpenCV>
{
public:
    ~iBinaryOperation() override = default;
};
