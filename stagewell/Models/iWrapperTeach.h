#pragma once

#include "stagewell/StagewellExport.h"

// A step with a teach state: 0 teaches, any other value checks.
class STAGEWELL_EXPORT iWrapperTeach
{
public:
    virtual ~iWrapperTeach() = default;
    virtual void setTeachState(int state) = 0;
    virtual int getTeachState() = 0;
};
