#pragma once

#include "stagewell/Models/FlowControl/iFlowControl.h"
#include "support/ScriptedStep.h"

// A flow-control step for tests: sets the flow flag to a given value when it runs.
class ScriptedFlowStep : public ScriptedStep, public iFlowControl
{
    INSTANCE_COUNTED

public:
    explicit ScriptedFlowStep(int flow, QString id = "ScriptedFlowStep");
};
