/*
 * Copies the image into one reused result and draws on that, so the caller's pixels stay
 * untouched.
 */
#include "lumivex/Drawing/DynamicDraw.h"

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Drawing/iDrawModel.h"

DynamicDraw::DynamicDraw() = default;

DynamicDraw::~DynamicDraw() = default;

ImgOpenCV* DynamicDraw::calculate(ImgOpenCV* image, iDrawModel* model)
{
    result->setImg(*image->getDataConst());
    model->draw(this, result.get());
    return result.get();
}
