#pragma once

#include "lumivex/Base/LogSite.h"

// The sites that stagewell's log lines carry: fixed texts that hosts match
// on, not positions in our sources; never replace them by __FILE__ or
// __LINE__. The class name beside each is the logging object's encoded type
// name.
namespace StagewellLogSites
{
// Result: a NULL pointer stored, a key with a blank, status flag 1 set.
inline constexpr LogSite resultNullPointer{"Base\\Result", "setToMap", 75};
inline constexpr LogSite resultKeyWithBlank{"Base\\Result", "setToMap", 78};
inline constexpr LogSite resultError{"Base\\Result", "setStatusFlag", 117};
// CaptureWrapper: information asked of a source that has none.
inline constexpr LogSite captureInfoMissing{"Models\\CaptureWrapper", "wrapperBody", 57};
// ConditionResultHasKey: every evaluation.
inline constexpr LogSite hasKeyEvaluated{"Models\\FlowControl\\ConditionResultHasKey", "evaluateCondition", 50};
}
