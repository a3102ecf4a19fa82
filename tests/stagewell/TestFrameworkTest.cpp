/*
 * Checks the runner that executes a capture step and then a pipeline step on one Result, both
 * through its static call and through stored steps. Data and status pass from the first step to
 * the second only through that Result. The steps are never owned by the runner here; they are
 * locals that the tests inspect afterwards.
 */
#include "stagewell/Base/Result.h"
#include "stagewell/Base/TestFramework.h"
#include "support/RecordingLogSink.h"
#include "support/ScriptedStep.h"

#include <gtest/gtest.h>

TEST(TestFramework, RunsTheCaptureStepThenThePipelineOnOneResult)
{
    Result result;
    int frame = 0;
    ScriptedStep capture("capture");
    capture.store("Frame", &frame);
    ScriptedStep pipeline("pipeline");
    bool sawFrame = false;
    // The frame is stored only when the capture step runs, so finding it here proves both the
    // order and the shared Result.
    pipeline.onRun([&sawFrame](iResult* r) { sawFrame = r->getFromMap("Frame") != nullptr; });

    TestFramework::execute(&capture, &pipeline, &result);
    EXPECT_EQ(capture.runs(), 1);
    EXPECT_EQ(pipeline.runs(), 1);
    EXPECT_TRUE(sawFrame);
}

TEST(TestFramework, MissingStepFailsWithoutRunningAnything)
{
    ScriptedStep step;
    struct Case
    {
        iWrapper* capture;
        iWrapper* pipeline;
    };
    // Each pair gets its own log and Result, so one failure per pair can be counted. The step is
    // shared, and its count must still be 0 after all three.
    for (Case c : {Case{&step, nullptr}, Case{nullptr, &step}, Case{nullptr, nullptr}}) {
        RecordingLogSink log;
        Result result;
        TestFramework::execute(c.capture, c.pipeline, &result);
        EXPECT_EQ(result.getStatusFlag(), ResultStatusError);
        EXPECT_EQ(result.getStatusMsg(), "Capture or wrapper is not set");
        EXPECT_EQ(log.atLevel(LogLevel::Failure).size(), 1);
    }
    EXPECT_EQ(step.runs(), 0);

    Result result;
    TestFramework* runner = TestFramework::create();
    // With no steps stored, the member call ends in the same failure as the static one.
    runner->execute(&result);
    EXPECT_EQ(result.getStatusMsg(), "Capture or wrapper is not set");
    delete runner;
}

TEST(TestFramework, StoredStepsAreUsedAndAStopFromTheCaptureIdlesThePipeline)
{
    Result result;
    ScriptedStep capture;
    // The pipeline is still handed the Result, but a status other than Ok keeps it from running,
    // and the message "end" survives.
    capture.onRun([](iResult* r) { r->setStatusFlag(ResultStatusStopped, "end"); });
    ScriptedStep pipeline;
    TestFramework runner;
    runner.setCapture(&capture)->setWrapper(&pipeline)->execute(&result);
    EXPECT_EQ(capture.runs(), 1);
    EXPECT_EQ(pipeline.runs(), 0);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusStopped);
    EXPECT_EQ(result.getStatusMsg(), "end");
}

TEST(TestFramework, NullResultRunsNothing)
{
    ScriptedStep capture;
    ScriptedStep pipeline;
    TestFramework::execute(&capture, &pipeline, nullptr);
    // Missing steps are normally reported on the Result; without one, the call just has to return.
    TestFramework::execute(nullptr, nullptr, nullptr);
    EXPECT_EQ(capture.runs(), 0);
    EXPECT_EQ(pipeline.runs(), 0);
}
