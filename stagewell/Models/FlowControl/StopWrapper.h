#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/FlowControl/iConditionalBaseWrapper.h"
#include "stagewell/StagewellExport.h"

// Stops the run (status 2, empty message) when it has no condition or its
// condition holds; no later step of the run does any work.
class STAGEWELL_EXPORT StopWrapper : public iConditionalBaseWrapper
{
    INSTANCE_COUNTED

public:
    explicit StopWrapper(QString id);
    StopWrapper(QString id, iCondition* condition);
    ~StopWrapper() override;

    void conditionalWrapperBody() override;
};
