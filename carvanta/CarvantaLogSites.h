#pragma once

#include "lumivex/Base/LogSite.h"

// The sites that carvanta's log lines carry: fixed texts that hosts match
// on, not positions in our sources; never replace them by __FILE__ or
// __LINE__. The class name beside each is the logging object's encoded type
// name.
namespace CarvantaLogSites
{
// AnalysisPipeline: an image result without an overlay record.
inline constexpr LogSite metadataNotSet{"UnitModels\\AnalysisPipeline", "execute", 418};
// CreateImageOutput: an image number other than 1 or 2.
inline constexpr LogSite imageNumberMismatch{"CoreModels\\CreateImageOutput", "fillOutput", 41};
// EvaluatePoint: the brightness difference of every evaluated point.
inline constexpr LogSite pointDifference{"CoreModels\\EvaluatePoint", "evaluate", 38};
}
