#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/WrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class iUnitController;

// What the bodies of the generic operation steps share: the test for a
// missing operation, the status test after the reads and the reading of the
// unit's status after the calculation.
class STAGEWELL_EXPORT OperationWrapperBase : public WrapperBase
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
    // True when a read, or anything earlier in the run, set the status flag.
    bool statusSet();
    // True, after status 1 with createError of the unit's message, when the
    // operation's unit ended with status 1; any other status is a success.
    bool unitFailed(iUnitController* operation);
};
