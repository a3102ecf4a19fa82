#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/UnitWrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class iUnaryProcedure;

// Runs a one-input procedure as a step: reads the input under `in` and calls
// the procedure, whose only outcome is its unit's status; nothing is stored.
// It owns the procedure.
class STAGEWELL_EXPORT UnaryProcedureWrapper : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    UnaryProcedureWrapper(iUnaryProcedure* operation, QString in);
    ~UnaryProcedureWrapper() override;

    void wrapperBody() override;

private:
    iUnaryProcedure* operation;
    QString in;
};
