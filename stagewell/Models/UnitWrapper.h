#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/UnitWrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// A unit step that owns its one unit: whether the caller made it with new or
// the step made it itself, the step deletes it, through its virtual
// destructor, with itself. A unit therefore belongs to exactly one step.
template <class TUnit>
class STAGEWELL_EXPORT UnitWrapper : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    UnitWrapper(const UnitWrapper&) = delete;
    UnitWrapper& operator=(const UnitWrapper&) = delete;
    ~UnitWrapper() override { delete unit; }

protected:
    // The unit may be given here or stored later by the step's init.
    explicit UnitWrapper(TUnit* unit = nullptr, QString id = "anonymousWrapperId")
        : UnitWrapperBase(id), unit(unit)
    {
    }

    TUnit* unit;
};
