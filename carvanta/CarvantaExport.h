/*
 * Switches CARVANTA_EXPORT between exporting and importing, depending on whether CARVANTA_BUILDING
 * is defined.
 */
#pragma once

#include "platform/ExportMacros.h"

#ifdef CARVANTA_BUILDING
#  define CARVANTA_EXPORT SHLIB_EXPORT
#else
#  define CARVANTA_EXPORT SHLIB_IMPORT
#endif

#define CARVANTA_STDCALL SHLIB_STDCALL
