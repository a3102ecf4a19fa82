#include "stagewell/Operations/OperationWrapperBase.h"

#include "lumivex/Base/Unit.h"
#include "lumivex/Interfaces/iUnitController.h"

const char* const OperationWrapperBase::missingOperationArithemtic =
    "Null pointer argument. Arithemtic operation can not be null.";
const char* const OperationWrapperBase::missingOperationArithmetic =
    "Null pointer argument. Arithmetic operation can not be null.";

OperationWrapperBase::OperationWrapperBase(QString id) : WrapperBase(id) {}

OperationWrapperBase::~OperationWrapperBase() = default;

bool OperationWrapperBase::refuseMissing(const void* part, const QString& text)
{
    if (part != nullptr) {
        return false;
    }
    getData()->setStatusFlag(ResultStatusError, createError(text));
    return true;
}

bool OperationWrapperBase::statusSet()
{
    return getData()->getStatusFlag() != ResultStatusOk;
}

bool OperationWrapperBase::unitFailed(iUnitController* operation)
{
    Unit* unit = operation->getUnit();
    if (unit->getStatus() != UnitStatusError) {
        return false;
    }
    getData()->setStatusFlag(unit->getStatus(), createError(unit->getStatusMessage()));
    return true;
}
