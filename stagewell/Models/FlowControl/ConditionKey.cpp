/*
 * Checks a key in three steps, each with its own error text; callers may test either the returned
 * pointer or the Result's status.
 */
#include "stagewell/Models/FlowControl/ConditionKey.h"

#include "stagewell/Base/ResultFlags.h"
#include "stagewell/Base/iResult.h"

void* ConditionKey::read(iResult* data, const QString& key)
{
    if (!data->contains(key)) {
        data->setStatusFlag(ResultStatusError, "Condition key " + key + " missing");
        return nullptr;
    }
    // Asked before getFromMap(), whose NULL could not tell a NULL entry from an unreadable one.
    if (data->isNull(key)) {
        data->setStatusFlag(ResultStatusError, "Condition NULL data pointer on key " + key);
        return nullptr;
    }
    void* p = data->getFromMap(key);
    if (p == nullptr) {
        data->setStatusFlag(ResultStatusError, "Condition invalid cast for key " + key);
    }
    return p;
}
