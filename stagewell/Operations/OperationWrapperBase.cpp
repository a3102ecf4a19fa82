/*
 * Gives a step class built on it a pair of missing-operation texts and a refusal that answers true
 * once the error status is set, so that the step's body can stop before it uses a null operation.
 */
#include "stagewell/Operations/OperationWrapperBase.h"

const char* const OperationWrapperBase::missingOperationArithemtic =
    "Null pointer argument. Arithemtic operation can not be null.";
const char* const OperationWrapperBase::missingOperationArithmetic =
    "Null pointer argument. Arithmetic operation can not be null.";

OperationWrapperBase::OperationWrapperBase(QString id) : UnitWrapperBase(id) {}

OperationWrapperBase::~OperationWrapperBase() = default;

bool OperationWrapperBase::refuseMissing(const void* part, const QString& text)
{
    if (part != nullptr) {
        return false;
    }
    getData()->setStatusFlag(ResultStatusError, createError(text));
    return true;
}
