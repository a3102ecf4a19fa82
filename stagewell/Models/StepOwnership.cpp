/*
 * Frees a list of steps that may name the same object repeatedly, remembering the addresses
 * already handled.
 */
#include "stagewell/Models/StepOwnership.h"

#include "stagewell/Base/iWrapper.h"

#include <QSet>

void StepOwnership::deleteEachOnce(const QList<iWrapper*>& steps)
{
    QSet<iWrapper*> deleted;
    for (iWrapper* step : steps) {
        if (step != nullptr && !deleted.contains(step)) {
            deleted.insert(step);
            delete step;
        }
    }
}
