/*
 * Runs a list of steps in order, passing the Result each one gives back to the next, and can
 * itself be a step of another sequence. NULL steps may be appended and are skipped. An error does
 * not end the loop: later steps are still visited, and the status check in WrapperBase's exec
 * keeps them idle.
 */
#include "stagewell/Models/CompositeWrapper.h"

#include "stagewell/Models/FlowControl/iFlowControl.h"
#include "stagewell/Models/StepOwnership.h"

CompositeWrapper::CompositeWrapper(bool owns) : WrapperBase("anonymousWrapperId"), ownsSteps(owns) {}

CompositeWrapper::CompositeWrapper(QString id, bool owns) : CompositeWrapper(owns)
{
    setID(id);
}

CompositeWrapper::~CompositeWrapper()
{
    if (ownsSteps) {
        // A step appended twice is deleted once.
        StepOwnership::deleteEachOnce(steps);
    }
    steps.clear();
}

CompositeWrapper* CompositeWrapper::create(bool owns)
{
    return new CompositeWrapper(owns);
}

CompositeWrapper* CompositeWrapper::create(QString id, bool owns)
{
    return new CompositeWrapper(id, owns);
}

CompositeWrapper* CompositeWrapper::appendStep(iWrapper* step)
{
    steps.append(step);
    return this;
}

CompositeWrapper* CompositeWrapper::next(iWrapper* step)
{
    return appendStep(step);
}

void CompositeWrapper::wrapperBody()
{
    // The pass goes over a copy, so changes to the list during the run wait
    // for the next pass.
    const QList<iWrapper*> pass = steps;
    for (iWrapper* step : pass) {
        if (step == nullptr) {
            continue;
        }
        runChild(step);
        // The flag is read but not cleared, so whoever runs this sequence can still see it.
        if (dynamic_cast<iFlowControl*>(step) != nullptr && getData() != nullptr &&
            getData()->getFlowFlag() != FlowNone) {
            return;
        }
    }
}

void CompositeWrapper::reset()
{
    const QList<iWrapper*> pass = steps;
    for (iWrapper* step : pass) {
        if (step == nullptr) {
            continue;
        }
        // The Result is handed along as in a run, but reset is called directly, without exec's
        // guard, so children are reset even after an error.
        step->setData(getData());
        step->reset();
        setData(step->getData());
    }
}
