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
}
