/*
 * Turns a status code stored in the Result into a yes or no for flow control, by looking it up in
 * a list fixed at construction.
 */
#include "carvanta/UnitModels/StatusCondition.h"

#include "stagewell/Base/ResultFlags.h"
#include "stagewell/Base/iResult.h"
#include "stagewell/Models/FlowControl/ConditionKey.h"

StatusCondition::StatusCondition(QString key, QList<Carvanta::Status::Code> codes) : codes(codes), key(key) {}

StatusCondition::~StatusCondition() = default;

bool StatusCondition::evaluateCondition(iResult* data)
{
    const int* code = static_cast<const int*>(ConditionKey::read(data, key));
    // Tested after the read because a failed read sets the flag; the other way round, a NULL code
    // would be dereferenced below.
    if (data->getStatusFlag() != ResultStatusOk) {
        return false;
    }
    return codes.contains(static_cast<Carvanta::Status::Code>(*code));
}
