#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/UnitStatus.h"
#include "stagewell/Models/UnitWrapper.h"

// What the application's steps over one of its units share: the step starts
// as "anonymousWrapperId" and owns its unit (made with new by the step or by
// its caller; a NULL one is refused as UnitWrapper refuses it), and its body,
// unitBody, maps the unit's failures in one of the ways below. A body reads
// its inputs with getPortData (required) or getOptionalPortData, returns
// unless statusIsClear(), calls the unit and then maps and stores, for example
//     if (!mapResultFailure(record)) storeToResult(outKey, record);
// Unlike the library's unit steps these pass any non-zero status on
// unchanged. Application steps without a unit derive from UnitWrapperBase.
template <class TUnit>
class CARVANTA_EXPORT ApplicationWrapper : public UnitWrapper<TUnit>
{
    INSTANCE_COUNTED

protected:
    // The text is the detail of the refusal of a NULL unit.
    explicit ApplicationWrapper(TUnit* unit, const char* nullUnitText = UnitWrapperBase::missingOperationArithemtic)
        : UnitWrapper<TUnit>(unit, "anonymousWrapperId", nullUnitText)
    {
    }

    // Status mapping: a non-zero unit status becomes the status flag as it
    // is, with createError of the unit's message; true then.
    bool mapStatusFailure() { return this->mapNonZeroStatus(this->unit); }

    // Result mapping: a NULL result sets the status flag to the unit's
    // status as it is, 0 included; true then.
    bool mapResultFailure(const void* result) { return failWhen(result == nullptr); }

    // Both: a NULL result or a non-zero unit status.
    bool mapResultOrStatusFailure(const void* result)
    {
        return failWhen(result == nullptr || unitStatus() != UnitStatusOk);
    }

private:
    int unitStatus() const { return this->unit->getStatus(); }

    bool failWhen(bool failed)
    {
        if (failed) {
            this->setErrorFromUnit(unitStatus(), this->unit);
        }
        return failed;
    }
};
