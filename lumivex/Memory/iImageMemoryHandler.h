#pragma once

#include "lumivex/LumivexExport.h"
#include "lumivex/Memory/iMemoryHandler.h"

class ImgOpenCV;

// The image memory handler that steps take. The generic handler stays a
// private base; only its get() is reached through this type.
class LUMIVEX_EXPORT iImageMemoryHandler : iMemoryHandler<ImgOpenCV>
{
public:
    using iMemoryHandler<ImgOpenCV>::get;
};
