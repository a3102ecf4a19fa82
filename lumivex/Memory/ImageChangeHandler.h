#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Memory/iImageMemoryHandler.h"

// Lets an in-place operation work on the caller's own image.
class LUMIVEX_EXPORT ImageChangeHandler : public iImageMemoryHandler
{
    INSTANCE_COUNTED

public:
    ImageChangeHandler();
    ~ImageChangeHandler() override;

    // The input itself, a null one included.
    ImgOpenCV* get(ImgOpenCV* input) override;
};
