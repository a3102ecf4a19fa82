#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/WrapperBase.h"
#include "stagewell/StagewellExport.h"

class iCondition;

// Runs the body while the condition holds. After every pass it clears the
// flow flag and leaves on a break. It never looks at the status flag: only
// the condition ends the loop.
class STAGEWELL_EXPORT WhileWrapper : public WrapperBase
{
    INSTANCE_COUNTED

public:
    WhileWrapper(iCondition* condition, iWrapper* body, bool owns);
    // With owns, deletes the condition, then the body.
    ~WhileWrapper() override;

    static WhileWrapper* create(iCondition* condition, iWrapper* body, bool owns);

    void wrapperBody() override;

private:
    iCondition* condition;
    iWrapper* body;
    bool owns;
};
