#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iBinaryOperationG.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;
class iDrawModel;

// Draws the model given with each call on its own copy of the image, which
// it returns, and is the model's reporter. It keeps Unit's default name, so
// its messages begin "UNDEFINED location(use macro UNIT_CONSTRUCT_STRING)".
// It draws on every call, whatever its status.
class LUMIVEX_EXPORT DynamicDraw : public UnitFrame<iBinaryOperationG<ImgOpenCV, iDrawModel, ImgOpenCV>>
{
    INSTANCE_COUNTED

public:
    DynamicDraw();
    ~DynamicDraw() override;

    // The copy, the same object at every call; image and model must not be
    // NULL (the step reads both as required inputs).
    ImgOpenCV* calculate(ImgOpenCV* image, iDrawModel* model) override;

private:
    OwnedResult<ImgOpenCV> result;
};
