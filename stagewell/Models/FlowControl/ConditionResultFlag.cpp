/*
 * Forwards to ConditionByVariableG<bool>, which does the reading and the comparison.
 */
#include "stagewell/Models/FlowControl/ConditionResultFlag.h"

ConditionResultFlag::ConditionResultFlag(QString key, bool expected) : ConditionByVariableG<bool>(key, expected) {}

ConditionResultFlag::~ConditionResultFlag() = default;
