/*
 * Turns a missing operation or a failed unit into a status flag and message on the Result, and
 * otherwise stores the unit's output there. The bool that a helper returns tells the step's body
 * whether to stop. Writes go through storeToResult and setResultStatus, which test for an attached
 * Result before they touch it.
 */
#include "stagewell/Models/UnitWrapperBase.h"

#include "lumivex/Base/Unit.h"
#include "lumivex/Base/UnitStatus.h"
#include "lumivex/Interfaces/iUnitController.h"

// A step picks one of these two texts, so the spelling is part of the message it reports.
const char* const UnitWrapperBase::missingOperationArithemtic =
    "Null pointer argument. Arithemtic operation can not be null.";
const char* const UnitWrapperBase::missingOperationArithmetic =
    "Null pointer argument. Arithmetic operation can not be null.";

UnitWrapperBase::UnitWrapperBase(QString id) : WrapperBase(id) {}

UnitWrapperBase::~UnitWrapperBase() = default;

bool UnitWrapperBase::refuseMissing(const void* part, const QString& text)
{
    if (part != nullptr) {
        return false;
    }
    // Still answers true with no Result attached, so the body stops before it uses the null part.
    setResultStatus(ResultStatusError, createError(text));
    return true;
}

QString UnitWrapperBase::keyOrDefault(const QString& key, const QString& defaultKey)
{
    return key.isEmpty() ? defaultKey : key;
}

bool UnitWrapperBase::statusIsClear()
{
    // No Result counts as not clear, which ends the body before the unit is called.
    return getData() != nullptr && getData()->getStatusFlag() == ResultStatusOk;
}

bool UnitWrapperBase::mapUnitFailure(iUnitController* operation)
{
    const Unit* unit = operation->getUnit();
    if (unit->getStatus() != UnitStatusError) {
        return false;
    }
    setErrorFromUnit(ResultStatusError, unit);
    return true;
}

bool UnitWrapperBase::mapNonZeroStatus(const iUnit* unit)
{
    const int status = unit->getStatus();
    if (status == UnitStatusOk) {
        return false;
    }
    setErrorFromUnit(status, unit);
    return true;
}

void UnitWrapperBase::storeUnlessUnitFailed(iUnitController* operation, const QString& key, void* result)
{
    if (!mapUnitFailure(operation)) {
        storeToResult(key, result);
    }
}

void UnitWrapperBase::storeToResult(const QString& key, void* pointer)
{
    if (getData() != nullptr) {
        getData()->setToMap(key, pointer);
    }
}

void UnitWrapperBase::setResultStatus(int flag, const QString& message)
{
    if (getData() != nullptr) {
        getData()->setStatusFlag(flag, message);
    }
}

void UnitWrapperBase::setErrorFromUnit(int flag, const iUnit* unit)
{
    setResultStatus(flag, createError(unit->getStatusMessage()));
}
