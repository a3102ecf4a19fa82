/*
 * Keeps a step's teach state, starting at 0; the setter takes any int without a check.
 */
#include "stagewell/Models/WrapperTeachBase.h"

WrapperTeachBase::WrapperTeachBase() : UnitWrapperBase("anonymousWrapperId"), teachState(0) {}

WrapperTeachBase::~WrapperTeachBase() = default;

void WrapperTeachBase::setTeachState(int state)
{
    teachState = state;
}

int WrapperTeachBase::getTeachState()
{
    return teachState;
}
