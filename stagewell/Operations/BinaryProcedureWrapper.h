#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/UnitWrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class iBinaryProcedure;

// Runs a two-image procedure as a step: reads the images under `in1` and
// `in2` and calls the procedure, whose only outcome is its unit's status;
// nothing is stored. It owns the procedure.
class STAGEWELL_EXPORT BinaryProcedureWrapper : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    BinaryProcedureWrapper(iBinaryProcedure* operation, QString in1, QString in2);
    ~BinaryProcedureWrapper() override;

    void wrapperBody() override;

private:
    iBinaryProcedure* operation;
    QString in1;
    QString in2;
};
