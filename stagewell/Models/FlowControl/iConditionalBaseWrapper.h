#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/WrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class iCondition;

// Base of the steps that act only when their optional condition holds. It
// always owns the condition.
class STAGEWELL_EXPORT iConditionalBaseWrapper : public WrapperBase
{
    INSTANCE_COUNTED

public:
    ~iConditionalBaseWrapper() override;

    // conditionalWrapperBody() when there is no condition or it holds.
    void wrapperBody() override;
    virtual void conditionalWrapperBody() = 0;

protected:
    iConditionalBaseWrapper(QString id, iCondition* condition);

private:
    iCondition* condition;
};
