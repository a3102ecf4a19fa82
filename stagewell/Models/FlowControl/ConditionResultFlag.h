#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/FlowControl/ConditionByVariableG.h"
#include "stagewell/StagewellExport.h"

// Holds when the bool stored under a key has the expected value and the run
// has neither failed nor stopped.
class STAGEWELL_EXPORT ConditionResultFlag : public ConditionByVariableG<bool>
{
    INSTANCE_COUNTED

public:
    ConditionResultFlag(QString key, bool expected);
    ~ConditionResultFlag() override;
};
