#pragma once

#include "stagewell/StagewellExport.h"

class iResult;

// A predicate over the Result of a run, asked by branches, loops and the
// conditional steps.
class STAGEWELL_EXPORT iCondition
{
public:
    virtual ~iCondition() = default;
    virtual bool evaluateCondition(iResult* data) = 0;
    // Returns a condition with state to its starting state; most have none.
    virtual void reset() {}
};
