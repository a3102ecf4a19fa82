/*
 * Compares a stored value with an expected one, fetching it through ConditionKey::read(), which
 * reports an unusable key in the Result. The bool version is declared extern at the end, so
 * including files rely on the one instantiated in the .cpp file.
 */
#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/ResultFlags.h"
#include "stagewell/Base/iResult.h"
#include "stagewell/Models/FlowControl/ConditionKey.h"
#include "stagewell/Models/FlowControl/iCondition.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// Holds when the value stored under a key equals the expected value and the
// run has neither failed nor stopped.
template <class ResultVariable>
class STAGEWELL_EXPORT ConditionByVariableG : public iCondition
{
    INSTANCE_COUNTED

public:
    ConditionByVariableG(QString key, ResultVariable expected);
    ~ConditionByVariableG() override;

    bool evaluateCondition(iResult* data) override;

private:
    QString key;
    ResultVariable expected;
};

template <class ResultVariable>
ConditionByVariableG<ResultVariable>::ConditionByVariableG(QString key, ResultVariable expected)
    : key(key), expected(expected)
{
}

template <class ResultVariable>
ConditionByVariableG<ResultVariable>::~ConditionByVariableG() = default;

template <class ResultVariable>
bool ConditionByVariableG<ResultVariable>::evaluateCondition(iResult* data)
{
    if (key.isEmpty()) {
        data->setStatusFlag(ResultStatusError,
                            "Error from ConditionByVariableG: Variable name must not be an empty string.");
        return false;
    }
    // The cast from void* is unchecked: the entry under key must really be a ResultVariable.
    ResultVariable* value = static_cast<ResultVariable*>(ConditionKey::read(data, key));
    // read() sets an error status whenever it returns NULL, so this test also guards the
    // dereference below. A run already stopped gives false even if the stored value equals the
    // expected one.
    if (data->getStatusFlag() != ResultStatusOk) {
        return false;
    }
    return *value == expected;
}

extern template class ConditionByVariableG<bool>;
