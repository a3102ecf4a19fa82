#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iUnaryOperation.h"
#include "lumivex/LumivexExport.h"

class iDrawModel;

// Applies one fixed draw model to the image it is given, in place, and is
// the model's reporter: a model's complaint becomes this unit's status. It
// draws on every call, whatever its status.
class LUMIVEX_EXPORT Draw : public UnitFrame<iUnaryOperation>
{
    INSTANCE_COUNTED

public:
    // The model is not owned and must outlive the unit.
    explicit Draw(iDrawModel* model);
    ~Draw() override;

    void calculate(ImgOpenCV* image) override;

private:
    iDrawModel* model;
};
