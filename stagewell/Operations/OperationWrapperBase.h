#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/UnitWrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// What the bodies of the generic operation steps add to the common shape of
// unit steps: the test for a missing operation, with the texts each step
// spells.
class STAGEWELL_EXPORT OperationWrapperBase : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    ~OperationWrapperBase() override;

protected:
    // The texts for a missing operation, as each step spells it.
    static const char* const missingOperationArithemtic;
    static const char* const missingOperationArithmetic;

    explicit OperationWrapperBase(QString id);

    // True, after status 1 with createError(text), when the part is missing.
    bool refuseMissing(const void* part, const QString& text);
};
