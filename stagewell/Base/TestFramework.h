#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/StagewellExport.h"

class iResult;
class iWrapper;

// Starts a run: the capture step, then the pipeline step, on one Result.
// It owns neither step.
class STAGEWELL_EXPORT TestFramework
{
    INSTANCE_COUNTED

public:
    TestFramework();
    virtual ~TestFramework();

    static TestFramework* create();
    TestFramework* setWrapper(iWrapper* pipeline);
    TestFramework* setCapture(iWrapper* capture);

    static void execute(iWrapper* capture, iWrapper* pipeline, iResult* result);
    void execute(iResult* result);

private:
    iWrapper* pipeline;
    iWrapper* capture;
};
