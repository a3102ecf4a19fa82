/*
 * Fixes the request of LoopControlWrapper to FlowBreak; whether it is set in a run is decided by
 * that class's wrapperBody().
 */
#include "stagewell/Models/FlowControl/BreakWrapper.h"

BreakWrapper::BreakWrapper() : BreakWrapper(nullptr, false) {}

BreakWrapper::BreakWrapper(iCondition* condition, bool owns) : LoopControlWrapper(FlowBreak, condition, owns)
{
    setID("BreakWrapper");
}

BreakWrapper::~BreakWrapper() = default;

BreakWrapper* BreakWrapper::create(iCondition* condition, bool owns)
{
    return new BreakWrapper(condition, owns);
}
