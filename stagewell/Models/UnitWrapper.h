#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/UnitWrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// A unit step that owns its one unit: whether the caller made it with new or
// the step made it itself, the step deletes it, through its virtual
// destructor, with itself. A unit therefore belongs to exactly one step.
// A step given a NULL unit fails each run with status 1 instead of calling
// through NULL: the body proper, unitBody, runs only with a unit.
template <class TUnit>
class STAGEWELL_EXPORT UnitWrapper : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    UnitWrapper(const UnitWrapper&) = delete;
    UnitWrapper& operator=(const UnitWrapper&) = delete;
    ~UnitWrapper() override { delete unit; }

    // Nothing is read without a unit.
    void wrapperBody() final
    {
        if (!refuseMissing(unit, nullUnitText)) {
            unitBody();
        }
    }

protected:
    // The unit may be given here or stored later by the step's init. The
    // text is the detail of the refusal of a NULL unit.
    explicit UnitWrapper(TUnit* unit = nullptr, QString id = "anonymousWrapperId",
                         const char* nullUnitText = missingOperationArithemtic)
        : UnitWrapperBase(id), unit(unit), nullUnitText(nullUnitText)
    {
    }

    // The step's own body, run by wrapperBody when the unit is there.
    virtual void unitBody() = 0;

    TUnit* unit;

private:
    const char* nullUnitText;
};
