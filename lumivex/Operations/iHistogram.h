#pragma once

#include "lumivex/Interfaces/iBinaryOperation.h"
#include "lumivex/Interfaces/iUnaryOperationG.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// The histogram operation: the chart of one image, with or without a mask.
class LUMIVEX_EXPORT iHistogram : public virtual iUnaryOperationG<ImgOpenCV, ImgOpenCV>, public virtual iBinaryOperation
{
public:
    ~iHistogram() override = default;
    // Both calculate forms stay callable through this interface.
    using iUnaryOperationG<ImgOpenCV, ImgOpenCV>::calculate;
    using iBinaryOperation::calculate;

    virtual ImgOpenCV* getHistogram(ImgOpenCV* image) = 0;
    virtual ImgOpenCV* getHistogram(ImgOpenCV* image, ImgOpenCV* mask) = 0;
};
