/*
 * Holds the bool instantiation that the header declares extern.
 */
#include "stagewell/Models/FlowControl/ConditionByVariableG.h"

template class ConditionByVariableG<bool>;
