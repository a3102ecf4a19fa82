#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/StagewellExport.h"

// Marks the steps after which a sequence may end its list early: break,
// continue, function and wait steps.
class STAGEWELL_EXPORT iFlowControl
{
    INSTANCE_COUNTED

public:
    virtual ~iFlowControl() = default;
};
