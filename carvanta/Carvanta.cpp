/*
 * Defines the default constructor that carvanta/Carvanta.h declares for the library's marker
 * class.
 */
#include "carvanta/Carvanta.h"

Carvanta::Carvanta() = default;
