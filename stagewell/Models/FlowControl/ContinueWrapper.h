#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/FlowControl/LoopControlWrapper.h"
#include "stagewell/StagewellExport.h"

// Asks the loop around it to start its next pass, when it has no condition or its condition
// holds. The request stays pending in the Result until a loop consumes it.
class STAGEWELL_EXPORT ContinueWrapper : public LoopControlWrapper
{
    INSTANCE_COUNTED

public:
    ContinueWrapper();
    ContinueWrapper(iCondition* condition, bool owns);
    ~ContinueWrapper() override;

    static ContinueWrapper* create(iCondition* condition, bool owns);
};
