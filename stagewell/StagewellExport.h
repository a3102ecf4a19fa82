/*
 * Marks symbols as exported while STAGEWELL_BUILDING is defined, and as imported otherwise.
 */
#pragma once

#include "platform/ExportMacros.h"

#ifdef STAGEWELL_BUILDING
#  define STAGEWELL_EXPORT SHLIB_EXPORT
#else
#  define STAGEWELL_EXPORT SHLIB_IMPORT
#endif

#define STAGEWELL_STDCALL SHLIB_STDCALL
