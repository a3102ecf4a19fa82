/*
 * Gives freed heap pages back on glibc; with another C library the call does nothing.
 */
#include "carvanta/UnitModels/FreedMemory.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void FreedMemory::giveBack()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
