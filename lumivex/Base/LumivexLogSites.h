#pragma once

#include "lumivex/Base/LogSite.h"

// The sites and class names that lumivex's log lines carry: fixed texts that
// hosts match on, not positions in our sources; never replace them by
// __FILE__, __LINE__ or a computed name.
namespace LumivexLogSites
{
// An image file that does not exist.
inline constexpr LogSite imageFileMissing{"Data\\ImgOpenCV", "ImgOpenCV", 35};
inline constexpr const char* imageClassName = "9ImgOpenCV";

// A segment that cannot take its pixels from a source image; the class name
// is the segment's own run-time type.
inline constexpr LogSite segmentColsOverflow{"Data\\ImgSegment", "selectDataFromSource", 72};
inline constexpr LogSite segmentRowsOverflow{"Data\\ImgSegment", "selectDataFromSource", 78};
inline constexpr LogSite segmentMaskChannels{"Data\\ImgSegment", "selectDataFromSource", 83};
inline constexpr LogSite segmentSourceChannels{"Data\\ImgSegment", "selectDataFromSource", 103};
inline constexpr LogSite segmentNegativeOffset{"Data\\ImgSegment", "selectDataFromSource", 69};
inline constexpr LogSite segmentMaskDepth{"Data\\ImgSegment", "selectDataFromSource", 106};
}
