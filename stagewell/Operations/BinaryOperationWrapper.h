#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/UnitWrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class iBinaryOperation;

// Runs a two-image operation as a step: reads the images under `in1` and
// `in2` and stores the operation's result under `out`. It owns the
// operation, not what it stores.
class STAGEWELL_EXPORT BinaryOperationWrapper : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    BinaryOperationWrapper(iBinaryOperation* operation, QString in1, QString in2, QString out);
    ~BinaryOperationWrapper() override;

    void wrapperBody() override;

private:
    iBinaryOperation* operation;
    QString in1;
    QString in2;
    QString out;
};
