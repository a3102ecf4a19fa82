#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/UnitWrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class iTernaryProcedure;

// Runs a three-image procedure as a step: reads the images under `in1`,
// `in2` and `in3` and calls the procedure, whose only outcome is its unit's
// status; nothing is stored. It owns the procedure.
class STAGEWELL_EXPORT TernaryProcedureWrapper : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    TernaryProcedureWrapper(iTernaryProcedure* operation, QString in1, QString in2, QString in3);
    ~TernaryProcedureWrapper() override;

    void wrapperBody() override;

private:
    iTernaryProcedure* operation;
    QString in1;
    QString in2;
    QString in3;
};
