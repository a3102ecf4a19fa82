#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/WrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QMap>
#include <QString>

// Runs the step registered for the int stored under the case key, or the
// default step when none is registered for that value.
class STAGEWELL_EXPORT SwitchWrapper : public WrapperBase
{
    INSTANCE_COUNTED

public:
    // Case key "SwitchCaseInput".
    SwitchWrapper(iWrapper* defaultStep, bool owns);
    // An empty case key is replaced by "SwitchCaseInput".
    SwitchWrapper(QString caseKey, iWrapper* defaultStep, bool owns);
    // With owns, deletes the default step, then the case steps in ascending
    // order of value; a step that stands in two places is deleted once.
    ~SwitchWrapper() override;

    static SwitchWrapper* create(iWrapper* defaultStep, bool owns);

    // A value already present gets the new step; the one it had is dropped
    // without being deleted.
    SwitchWrapper* addCase(int value, iWrapper* step);

    void wrapperBody() override;

private:
    QString caseKey;
    iWrapper* defaultStep;
    bool owns;
    QMap<int, iWrapper*> cases;
};
