/*
 * The destructor writes through the caller's pointer, so the list must outlive the step.
 */
#include "support/RecordedStep.h"

RecordedStep::RecordedStep(QString id, QStringList* order) : ScriptedStep(id), order(order) {}

RecordedStep::~RecordedStep()
{
    order->append(getID());
}
