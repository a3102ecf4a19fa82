/*
 * Holds the out-of-line constructor of an otherwise empty class.
 */
#include "lumivex/Lumivex.h"

Lumivex::Lumivex() = default;
