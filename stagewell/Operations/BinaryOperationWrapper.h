#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Operations/BinaryOperationWrapperG.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class ImgOpenCV;
class iBinaryOperation;

// Runs a two-image operation as a step: reads the images under `in1` and
// `in2` and stores the operation's result under `out`. It owns the
// operation, not what it stores. The generic two-input step over images,
// with an ID and a missing-operation text of its own.
class STAGEWELL_EXPORT BinaryOperationWrapper : public BinaryOperationWrapperG<ImgOpenCV, ImgOpenCV, ImgOpenCV>
{
    INSTANCE_COUNTED

public:
    BinaryOperationWrapper(iBinaryOperation* operation, QString in1, QString in2, QString out);
    ~BinaryOperationWrapper() override;
};
