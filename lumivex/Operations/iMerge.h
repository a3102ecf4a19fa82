#pragma once

#include "lumivex/Interfaces/iTernaryOperation.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// Joining three one-channel planes into one three-channel image; being a
// three-image operation, it stands wherever one is expected.
class LUMIVEX_EXPORT iMerge : public iTernaryOperation
{
public:
    ~iMerge() override = default;
    virtual ImgOpenCV* mergeImages(ImgOpenCV* channel1, ImgOpenCV* channel2, ImgOpenCV* channel3) = 0;
};
