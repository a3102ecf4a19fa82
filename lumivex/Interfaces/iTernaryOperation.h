/*
 * Fixes the generic three-input operation to ImgOpenCV for all inputs and the result.
 */
#pragma once

#include "lumivex/Interfaces/iTernaryOperationG.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// The three-image operation.
class LUMIVEX_EXPORT iTernaryOperation : public iTernaryOperationG<ImgOpenCV, ImgOpenCV, ImgOpenCV, ImgOpenCV>
{
public:
    ~iTernaryOperation() override = default;
};
