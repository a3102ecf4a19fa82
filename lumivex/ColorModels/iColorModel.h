#pragma once

#include "lumivex/Interfaces/iUnaryOperationG.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// Converts a whole image into another colour representation; the result
// image belongs to the model and is refilled by every call.
class LUMIVEX_EXPORT iColorModel : public iUnaryOperationG<ImgOpenCV, ImgOpenCV>
{
public:
    ~iColorModel() override = default;
    virtual ImgOpenCV* convertColor(ImgOpenCV* input) { return calculate(input); }
};
