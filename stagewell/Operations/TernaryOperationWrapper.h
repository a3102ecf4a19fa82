#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/UnitWrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class iTernaryOperation;

// Runs a three-image operation as a step: reads the images under `in1`,
// `in2` and `in3` and stores the operation's result under `out`. It owns the
// operation, not what it stores.
class STAGEWELL_EXPORT TernaryOperationWrapper : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    TernaryOperationWrapper(iTernaryOperation* operation, QString in1, QString in2, QString in3, QString out);
    ~TernaryOperationWrapper() override;

    void wrapperBody() override;

private:
    iTernaryOperation* operation;
    QString in1;
    QString in2;
    QString in3;
    QString out;
};
