#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/ColorModels/iColorModel.h"
#include "stagewell/Operations/UnaryOperationWrapperG.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class ImgOpenCV;

// Runs a colour model on the image under inKey and stores the model's
// converted image under outKey: the generic one-input step with an ID of
// its own.
class STAGEWELL_EXPORT ColorModelWrapper : public UnaryOperationWrapperG<ImgOpenCV, ImgOpenCV>
{
    INSTANCE_COUNTED

public:
    ColorModelWrapper(iColorModel* model, QString inKey, QString outKey);
    ~ColorModelWrapper() override;
};
