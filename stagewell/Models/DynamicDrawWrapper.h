#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Operations/BinaryOperationWrapperG.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class ImgOpenCV;
class iDrawModel;

// Draws the model under drawModelKey on a copy of the image under imageKey
// with a DynamicDraw of its own, and stores the copy under outKey. A model
// that reported a fault once keeps its unit's status set: every later run
// fails too, although it draws.
class STAGEWELL_EXPORT DynamicDrawWrapper : public BinaryOperationWrapperG<ImgOpenCV, iDrawModel, ImgOpenCV>
{
    INSTANCE_COUNTED

public:
    DynamicDrawWrapper(QString imageKey, QString drawModelKey, QString outKey);
    ~DynamicDrawWrapper() override;
};
