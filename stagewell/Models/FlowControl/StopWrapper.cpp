/*
 * Ends the run through the Result's status flag; consulting the condition is left to
 * iConditionalBaseWrapper.
 */
#include "stagewell/Models/FlowControl/StopWrapper.h"

StopWrapper::StopWrapper(QString id) : StopWrapper(id, nullptr) {}

StopWrapper::StopWrapper(QString id, iCondition* condition) : iConditionalBaseWrapper(id, condition) {}

StopWrapper::~StopWrapper() = default;

void StopWrapper::conditionalWrapperBody()
{
    getData()->setStatusFlag(ResultStatusStopped, "");
}
