#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Memory/iImageMemoryHandler.h"

// Lets an in-place operation work on a copy that the handler keeps and
// reuses, so the caller's image stays as it was.
class LUMIVEX_EXPORT ImageCopyHandler : public iImageMemoryHandler
{
    INSTANCE_COUNTED

public:
    ImageCopyHandler();
    ~ImageCopyHandler() override;

    // The handler's buffer, now holding a deep copy of the input's pixels
    // (not its name); the same object on every call. NULL for a NULL input.
    ImgOpenCV* get(ImgOpenCV* input) override;

private:
    ImgOpenCV buffer;
};
