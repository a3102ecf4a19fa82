#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iBinaryOperation.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;

// Scales a first image to the size of a second one into an image that the
// unit owns; only the second image's size is used.
class LUMIVEX_EXPORT ResizeB : public UnitFrame<iBinaryOperation>
{
    INSTANCE_COUNTED

public:
    // OpenCV's interpolation codes, handed on unchanged. Any int is a value
    // of the type, so a host may pass a code outside the list, which is refused.
    enum InterpolationType : int
    {
        Nearest = 0,
        Bilinear = 1,
        Bicubic = 2,
        Area = 3,
        Lanczos = 4
    };

    explicit ResizeB(ResizeB::InterpolationType interpolationType);
    ~ResizeB() override;

    ImgOpenCV* calculate(ImgOpenCV* img1, ImgOpenCV* img2) override;

private:
    ResizeB::InterpolationType interpolationType;
    OwnedResult<ImgOpenCV> result;
};
