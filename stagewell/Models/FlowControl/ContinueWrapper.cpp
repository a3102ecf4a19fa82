/*
 * Fixes the request of LoopControlWrapper to FlowContinue; that class's wrapperBody() consults the
 * condition and sets the flag, and its destructor handles ownership.
 */
#include "stagewell/Models/FlowControl/ContinueWrapper.h"

ContinueWrapper::ContinueWrapper() : ContinueWrapper(nullptr, false) {}

ContinueWrapper::ContinueWrapper(iCondition* condition, bool owns) : LoopControlWrapper(FlowContinue, condition, owns)
{
    setID("ContinueWrapper");
}

ContinueWrapper::~ContinueWrapper() = default;

ContinueWrapper* ContinueWrapper::create(iCondition* condition, bool owns)
{
    return new ContinueWrapper(condition, owns);
}
