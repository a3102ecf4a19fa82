/*
 * Runs a capture step and then a pipeline step on one Result, with the steps either passed in or
 * registered beforehand through the chainable setters. A missing step is reported through the
 * Result's status flag, and then neither step runs.
 */
#include "stagewell/Base/TestFramework.h"

#include "stagewell/Base/WrapperBase.h"

TestFramework::TestFramework() : pipeline(nullptr), capture(nullptr) {}

TestFramework::~TestFramework() = default;

TestFramework* TestFramework::create()
{
    return new TestFramework;
}

TestFramework* TestFramework::setWrapper(iWrapper* pipeline)
{
    this->pipeline = pipeline;
    return this;
}

TestFramework* TestFramework::setCapture(iWrapper* capture)
{
    this->capture = capture;
    return this;
}

void TestFramework::execute(iWrapper* capture, iWrapper* pipeline, iResult* result)
{
    // Without a Result there is nothing to run on or to report into.
    if (result == nullptr) {
        return;
    }
    if (capture == nullptr || pipeline == nullptr) {
        result->setStatusFlag(ResultStatusError, "Capture or wrapper is not set");
        return;
    }
    // The capture step may give back a different Result, and the pipeline must run on that one.
    result = WrapperBase::runStep(capture, result);
    WrapperBase::runStep(pipeline, result);
}

void TestFramework::execute(iResult* result)
{
    execute(capture, pipeline, result);
}
