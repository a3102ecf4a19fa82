#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Drawing/ImgDraw.h"
#include "lumivex/Interfaces/iBinaryOperationG.h"
#include "lumivex/LumivexExport.h"

#include <opencv2/core/types.hpp>

class ImgOpenCV;

// Turns a picture and an area into an ImgDraw model for a later Draw or
// DynamicDraw to paste. It owns at most one model: each call that gets a
// picture replaces the one made before.
class LUMIVEX_EXPORT Img2ImgDrawConverter
    : public UnitFrame<iBinaryOperationG<ImgOpenCV, cv::Rect_<int>, ImgDraw>>
{
    INSTANCE_COUNTED

public:
    Img2ImgDrawConverter();
    ~Img2ImgDrawConverter() override;

    // NULL for a missing picture (the model made before stays), and for a
    // missing area or where no window can open to show the picture (the
    // model made before is gone).
    ImgDraw* calculate(ImgOpenCV* picture, cv::Rect_<int>* area) override;

private:
    OwnedResult<ImgDraw> model;
};
