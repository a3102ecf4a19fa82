/*
 * Marks symbols for export while LUMIVEX_BUILDING is defined, for import otherwise.
 */
#pragma once

#include "platform/ExportMacros.h"

#ifdef LUMIVEX_BUILDING
#  define LUMIVEX_EXPORT SHLIB_EXPORT
#else
#  define LUMIVEX_EXPORT SHLIB_IMPORT
#endif

#define LUMIVEX_STDCALL SHLIB_STDCALL
