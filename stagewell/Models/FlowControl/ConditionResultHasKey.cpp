/*
 * Looks the pointer up directly instead of through ConditionKey::read(), so a missing key is an
 * ordinary answer here and not an error of the run.
 */
#include "stagewell/Models/FlowControl/ConditionResultHasKey.h"

#include "lumivex/Base/SourceLog.h"
#include "lumivex/Base/TypeName.h"
#include "stagewell/Base/StagewellLogSites.h"
#include "stagewell/Base/iResult.h"

ConditionResultHasKey::ConditionResultHasKey(QString key, bool shouldHave) : key(key), shouldHave(shouldHave) {}

ConditionResultHasKey::~ConditionResultHasKey() = default;

bool ConditionResultHasKey::evaluateCondition(iResult* data)
{
    // A key stored with a NULL pointer counts as not present, so with shouldHave false the
    // condition holds for it.
    const bool present = data->getFromMap(key) != nullptr;
    const bool result = shouldHave ? present : !present;
    SourceLog::write(LogLevel::Detail, StagewellLogSites::hasKeyEvaluated, TypeName::ofObject(*this),
                     QString("Condition ") + (shouldHave ? "have" : "dont have") + " key " + key + " result: " +
                         (result ? " TRUE" : " FALSE"));
    return result;
}
