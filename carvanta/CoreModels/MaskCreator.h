#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iBinaryOperationG.h"

#include <opencv2/core/types.hpp>

class ImgOpenCV;

// The mask of the measured area: a black one-channel image of the input's
// size with the area filled white, in an image the unit owns and refills.
class CARVANTA_EXPORT MaskCreator : public UnitFrame<iBinaryOperationG<ImgOpenCV, cv::Rect_<int>, ImgOpenCV>>
{
    INSTANCE_COUNTED

public:
    MaskCreator();
    ~MaskCreator() override;

    // Reads only the size of the image.
    ImgOpenCV* calculate(ImgOpenCV* image, cv::Rect_<int>* area) override;

private:
    OwnedResult<ImgOpenCV> result;
};
