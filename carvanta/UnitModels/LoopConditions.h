#pragma once

#include "carvanta/CarvantaExport.h"

class iResult;

// The conditions of the analysis loops, each wrapped in a Condition. They
// change the loop variables in the Result in place. A failed run, or a loop
// variable or point that is absent or NULL, ends the loop; the last two fail
// the run as the conditions' key reads do.

// Skin/fat loop: passes while no fat point is found, lowering
// "CannyThreshSkinFat" by 2 before each further pass, down to 2.
CARVANTA_EXPORT bool skinFatRetry(iResult* data);

// Meat loops: passes while no meat point is found, lowering "MeatScale" by
// 10 before each further pass, down to 50.
CARVANTA_EXPORT bool meatRetry(iResult* data);

// The second meat loop runs only when the first left the meat point at
// (-1, -1); it then starts again from the scale 100.
CARVANTA_EXPORT bool meatFallback(iResult* data);
