#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/UnitWrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class iQuaternaryOperation;

// Runs a four-image operation as a step: reads the images under `in1` to
// `in4` and stores the operation's result under `out`. It owns the
// operation, not what it stores.
class STAGEWELL_EXPORT QuaternaryOperationWrapper : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    QuaternaryOperationWrapper(iQuaternaryOperation* operation, QString in1, QString in2, QString in3, QString in4,
                               QString out);
    ~QuaternaryOperationWrapper() override;

    void wrapperBody() override;

private:
    iQuaternaryOperation* operation;
    QString in1;
    QString in2;
    QString in3;
    QString in4;
    QString out;
};
