#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/WrapperBase.h"
#include "stagewell/StagewellExport.h"

class iCondition;

// Runs the if-branch when the condition holds, otherwise the else-branch if
// there is one. A break or continue set inside a branch passes through
// unchanged.
class STAGEWELL_EXPORT IfElseWrapper : public WrapperBase
{
    INSTANCE_COUNTED

public:
    IfElseWrapper(iCondition* condition, iWrapper* ifBranch, bool owns);
    IfElseWrapper(iCondition* condition, iWrapper* ifBranch, iWrapper* elseBranch, bool owns);
    // With owns, deletes the condition, then the if-branch, then the
    // else-branch; a step that is both branches is deleted once.
    ~IfElseWrapper() override;

    static IfElseWrapper* create(iCondition* condition, iWrapper* ifBranch, iWrapper* elseBranch, bool owns);

    void wrapperBody() override;
    // Resets the condition, then the if-branch, then the else-branch.
    void reset() override;

private:
    iCondition* condition;
    iWrapper* ifBranch;
    iWrapper* elseBranch;
    bool owns;
};
