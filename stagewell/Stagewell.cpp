/*
 * Defines the default constructor of a class that holds no data.
 */
#include "stagewell/Stagewell.h"

Stagewell::Stagewell() = default;
