/*
 * Maps int values to steps and hands one of them to runChild() per run. addCase() fills the map
 * and returns the switch itself, so calls can be chained.
 */
#include "stagewell/Models/FlowControl/SwitchWrapper.h"

#include "stagewell/Models/StepOwnership.h"

SwitchWrapper::SwitchWrapper(iWrapper* defaultStep, bool owns) : SwitchWrapper("SwitchCaseInput", defaultStep, owns)
{
}

SwitchWrapper::SwitchWrapper(QString caseKey, iWrapper* defaultStep, bool owns)
    : WrapperBase("anonymousWrapperId"),
      caseKey(caseKey.isEmpty() ? "SwitchCaseInput" : caseKey),
      defaultStep(defaultStep),
      owns(owns)
{
    setID("SwitchWrapper");
}

SwitchWrapper::~SwitchWrapper()
{
    if (owns) {
        // One joint list lets a step that is both default and case be recognised as the same.
        StepOwnership::deleteEachOnce(QList<iWrapper*>{defaultStep} + cases.values());
    }
    cases.clear();
}

SwitchWrapper* SwitchWrapper::create(iWrapper* defaultStep, bool owns)
{
    return new SwitchWrapper(defaultStep, owns);
}

SwitchWrapper* SwitchWrapper::addCase(int value, iWrapper* step)
{
    cases.insert(value, step);
    return this;
}

void SwitchWrapper::wrapperBody()
{
    int* value = getPortData<int>(caseKey, true);
    if (getData()->getStatusFlag() != ResultStatusOk) {
        return;
    }
    // With cases 1 and 2, a stored 3 selects defaultStep. A value registered with a NULL step
    // yields that NULL, not the default.
    runChild(cases.value(*value, defaultStep));
}
