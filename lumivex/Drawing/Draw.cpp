/*
 * Forwards the image as it is, so a null check is left to the model.
 */
#include "lumivex/Drawing/Draw.h"

#include "lumivex/Drawing/iDrawModel.h"

Draw::Draw(iDrawModel* model) : UnitFrame(UNIT_CONSTRUCT_STRING), model(model) {}

Draw::~Draw() = default;

void Draw::calculate(ImgOpenCV* image)
{
    model->draw(this, image);
}
