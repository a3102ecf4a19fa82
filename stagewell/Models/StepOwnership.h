#pragma once

#include "stagewell/StagewellExport.h"

#include <QList>

class iWrapper;

namespace StepOwnership
{
// Deletes each step of the list once, in list order: a step that stands in
// two places of an owning container is still deleted only once. NULL
// entries are skipped.
STAGEWELL_EXPORT void deleteEachOnce(const QList<iWrapper*>& steps);
}
