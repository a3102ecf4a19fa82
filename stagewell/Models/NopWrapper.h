#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/WrapperBase.h"
#include "stagewell/StagewellExport.h"

// A step that does nothing: a place holder in a host's pipeline.
class STAGEWELL_EXPORT NopWrapper : public WrapperBase
{
    INSTANCE_COUNTED

public:
    NopWrapper();
    ~NopWrapper() override;

    void wrapperBody() override;
};
