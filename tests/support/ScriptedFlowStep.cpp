/*
 * The flag is set through the inherited action, so calling onRun on this step replaces it.
 */
#include "support/ScriptedFlowStep.h"

ScriptedFlowStep::ScriptedFlowStep(int flow, QString id) : ScriptedStep(id)
{
    onRun([flow](iResult* result) { result->setFlowFlag(flow); });
}
