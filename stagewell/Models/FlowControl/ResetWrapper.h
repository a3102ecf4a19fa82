#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/FlowControl/iConditionalBaseWrapper.h"
#include "stagewell/StagewellExport.h"

#include <list>

// Resets its targets in the order added when it has no condition or its
// condition holds. It does not own the targets.
class STAGEWELL_EXPORT ResetWrapper : public iConditionalBaseWrapper
{
    INSTANCE_COUNTED

public:
    explicit ResetWrapper(QString id);
    ResetWrapper(QString id, iCondition* condition);
    ~ResetWrapper() override;

    // The same step may be added more than once.
    ResetWrapper* add(iWrapper* target);

    void conditionalWrapperBody() override;

private:
    std::list<iWrapper*> targets;
};
