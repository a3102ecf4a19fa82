#pragma once

#include "stagewell/StagewellExport.h"

#include <QString>

class iResult;

namespace ConditionKey
{
// The pointer a condition reads under key; NULL after status 1 with the
// conditions' text for an absent key, a NULL entry or an unreadable entry.
STAGEWELL_EXPORT void* read(iResult* data, const QString& key);
}
