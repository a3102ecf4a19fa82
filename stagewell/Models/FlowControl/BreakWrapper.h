#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/FlowControl/LoopControlWrapper.h"
#include "stagewell/StagewellExport.h"

// Asks the loop around it to stop, when it has no condition or its condition
// holds. The request stays pending in the Result until a loop consumes it.
class STAGEWELL_EXPORT BreakWrapper : public LoopControlWrapper
{
    INSTANCE_COUNTED

public:
    BreakWrapper();
    BreakWrapper(iCondition* condition, bool owns);
    ~BreakWrapper() override;

    static BreakWrapper* create(iCondition* condition, bool owns);
};
