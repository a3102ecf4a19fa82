/*
 * Runs one tree of real steps from start to end and checks pixels, status and run counts for four
 * endings: normal, stopped, failed in a unit, and failed in a condition. The steps pass data
 * through the Result: each reads pointers by key and stores its output pointer under a key that a
 * later step may read. The fixture owns the images, flags and counter behind the published
 * pointers, so they outlive each run. SetUp builds the tree, a test publishes the inputs and runs
 * it, and TearDown deletes it and compares the instance counts.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Memory/ImageCopyHandler.h"
#include "lumivex/Operations/AbsSubtract.h"
#include "lumivex/Operations/Add.h"
#include "lumivex/Operations/BitwiseNot.h"
#include "lumivex/Operations/BitwiseOperation.h"
#include "lumivex/Operations/Subtract.h"
#include "samples/CounterSnapshot.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/CompositeWrapper.h"
#include "stagewell/Models/FlowControl/BreakWrapper.h"
#include "stagewell/Models/FlowControl/Condition.h"
#include "stagewell/Models/FlowControl/ConditionResultFlag.h"
#include "stagewell/Models/FlowControl/IfElseWrapper.h"
#include "stagewell/Models/FlowControl/StopWrapper.h"
#include "stagewell/Models/FlowControl/SwitchWrapper.h"
#include "stagewell/Models/FlowControl/WhileWrapper.h"
#include "stagewell/Operations/BinaryOperationWrapper.h"
#include "stagewell/Operations/UnaryOperationWrapper.h"
#include "support/RecordingLogSink.h"
#include "support/ScriptedStep.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

namespace
{
// A host's tree, built in C++ from the library's steps and units:
//
//   Root
//     difference  = image1 - image2                       (Subtract)
//     if useMask: masked = difference AND mask             (BitwiseOperation)
//     else:       masked = NOT copy of difference          (BitwiseNot, ImageCopyHandler)
//     while again:
//         passes += 1
//         break when passes reaches 3
//         accumulated = accumulated + difference           (Add)
//     switch mode:
//         1: spread = |masked - image1|                     (AbsSubtract)
//         2: stop
//     tail                                                 (a step that counts its runs)
class StepTree : public testing::Test
{
protected:
    void SetUp() override
    {
        // Counting comes before the break test and the addition after it, so the third pass raises
        // the counter to 3 and leaves without adding. Two additions remain: 30 + 70 + 70 = 170.
        CompositeWrapper* pass =
            CompositeWrapper::create("Pass", true)
                ->appendStep((new ScriptedStep("Count"))->onRun([](iResult* r) { ++*passesIn(r); }))
                ->appendStep(BreakWrapper::create(new Condition([](iResult* r) { return *passesIn(r) >= 3; }), true))
                ->appendStep(new BinaryOperationWrapper(new Add(1.0, 1.0), "accumulated", "difference", "accumulated"));
        // There is no default step, so a mode other than 1 or 2 would run no case and carry on to
        // the tail.
        SwitchWrapper* byMode =
            (new SwitchWrapper("mode", nullptr, true))
                ->addCase(1, new BinaryOperationWrapper(new AbsSubtract, "masked", "image1", "spread"))
                ->addCase(2, new StopWrapper("Finish"));
        // The tree owns this step. The member only lets tests read its run count, and it must not
        // be used after TearDown.
        tail = new ScriptedStep("Tail");
        // Both branches store under "masked", so the switch case reads the same key whichever
        // branch ran. The else branch inverts a copy, which keeps "difference" intact for the loop
        // that follows.
        tree = CompositeWrapper::create("Root", true)
                   ->appendStep(new BinaryOperationWrapper(new Subtract, "image1", "image2", "difference"))
                   ->appendStep(IfElseWrapper::create(
                       new ConditionResultFlag("useMask", true),
                       new BinaryOperationWrapper(new BitwiseOperation(BitwiseOperation::AND), "difference", "mask",
                                                  "masked"),
                       new UnaryOperationWrapper(new ImageCopyHandler, new BitwiseNot, "difference", "masked"), true))
                   ->appendStep(WhileWrapper::create(new ConditionResultFlag("again", true), pass, true))
                   ->appendStep(byMode)
                   ->appendStep(tail);
    }

    // The map holds untyped pointers, so this cast is right only while "passes" is published as an
    // int. The callers dereference the pointer unchecked, so the key has to be set before a run
    // that reaches the loop.
    static int* passesIn(iResult* result) { return static_cast<int*>(result->getFromMap("passes")); }

    void TearDown() override
    {
        // The tree must go first: the snapshot was taken when the fixture was constructed, before
        // SetUp, so counted objects still held by the tree would appear as changes.
        delete tree;
        EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
    }

    // One run on a fresh Result, with the host's inputs under their keys.
    void run(Result& result, bool mask, int selected)
    {
        useMask = mask;
        mode = selected;
        result.setToMap("image2", &image2);
        result.setToMap("mask", &maskImage);
        // The sum starts from image2, with the value 30. Add replaces the pointer under this key
        // and leaves the pixels of image2 alone.
        result.setToMap("accumulated", &image2);
        runWithFlags(result);
    }

    // A run with image1, the flags and the pass counter published; the other
    // inputs are the caller's.
    void runWithFlags(Result& result)
    {
        // The counter lives in the fixture, not in the Result. Without this line a second run
        // would start at 3, break in its first pass at 4 and leave "accumulated" at 30.
        passes = 0;
        result.setToMap("image1", &image1);
        result.setToMap("useMask", &useMask);
        result.setToMap("again", &again);
        result.setToMap("passes", &passes);
        result.setToMap("mode", &mode);
        runTree(result);
    }

    void runTree(Result& result)
    {
        tree->setData(&result);
        tree->exec();
    }

    static int at(Result& result, const QString& key, int col)
    {
        ImgOpenCV* image = static_cast<ImgOpenCV*>(result.getFromMap(key));
        // A uchar is 0 to 255, so -1 cannot be mistaken for a pixel when nothing is stored under
        // the key.
        return image == nullptr ? -1 : image->getDataConst()->at<uchar>(0, col);
    }

    CounterSnapshot snapshot;
    ImgOpenCV image1{cv::Mat(2, 4, CV_8UC1, cv::Scalar(100))};
    ImgOpenCV image2{cv::Mat(2, 4, CV_8UC1, cv::Scalar(30))};
    // Columns 0 and 1 keep all bits and columns 2 and 3 none, which is why tests compare column 0
    // with column 3.
    ImgOpenCV maskImage{cv::Mat_<uchar>({2, 4}, {255, 255, 0, 0, 255, 255, 0, 0})};
    bool useMask = true;
    // Nothing here clears this flag, so a loop that has started ends through its break.
    bool again = true;
    int passes = 0;
    int mode = 1;
    CompositeWrapper* tree = nullptr;
    ScriptedStep* tail = nullptr;
};
}

TEST_F(StepTree, MaskedBranchLoopAndCaseStoreTheirResults)
{
    RecordingLogSink log;
    Result result;
    run(result, true, 1);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusOk);
    EXPECT_EQ(result.getStatusMsg(), "");
    EXPECT_EQ(result.getFlowFlag(), FlowNone);
    EXPECT_TRUE(log.problems().isEmpty());

    EXPECT_EQ(at(result, "difference", 0), 70);
    // 70 AND 255 is 70 in column 0, and 70 AND 0 is 0 in column 3. Their distances from 100 give
    // the 30 and 100 expected in "spread".
    EXPECT_EQ(at(result, "masked", 0), 70);
    EXPECT_EQ(at(result, "masked", 3), 0);
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(at(result, "accumulated", 0), 170);
    EXPECT_EQ(at(result, "spread", 0), 30);
    EXPECT_EQ(at(result, "spread", 3), 100);
    EXPECT_EQ(tail->runs(), 1);
    EXPECT_EQ(image2.getDataConst()->at<uchar>(0, 0), 30);
}

TEST_F(StepTree, ElseBranchWorksOnACopyAndTheStopCaseEndsTheRun)
{
    Result first;
    run(first, true, 1);
    ImgOpenCV* difference = static_cast<ImgOpenCV*>(first.getFromMap("difference"));

    RecordingLogSink log;
    Result result;
    run(result, false, 2);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusStopped);
    EXPECT_EQ(result.getStatusMsg(), "");
    EXPECT_TRUE(log.records().isEmpty());

    // Both Results hold the same image address, so what the first one points to follows the second
    // run.
    EXPECT_EQ(result.getFromMap("difference"), difference);
    // The mask plays no part in this branch: NOT 70 is 255 - 70 = 185 in each column.
    EXPECT_EQ(at(result, "masked", 0), 185);
    EXPECT_EQ(at(result, "masked", 3), 185);
    EXPECT_EQ(at(result, "difference", 0), 70);
    EXPECT_EQ(at(result, "accumulated", 0), 170);
    EXPECT_FALSE(result.contains("spread"));
    // This 1 comes from the first run; the stop case ended the second one before the tail.
    EXPECT_EQ(tail->runs(), 1);
}

TEST_F(StepTree, AFailureIsReportedOnceAndEveryLaterStepDoesNothing)
{
    RecordingLogSink log;
    // CV_16UC1 has type number 2 and the 8-bit image1 has 0, so the first unit already refuses its
    // inputs. "mask" and "accumulated" can stay unset because the steps that read them do no work
    // after the failure.
    ImgOpenCV deep(cv::Mat(2, 4, CV_16UC1, cv::Scalar(30)));
    Result result;
    result.setToMap("image2", &deep);
    useMask = true;
    runWithFlags(result);

    EXPECT_EQ(result.getStatusFlag(), ResultStatusError);
    EXPECT_EQ(result.getStatusMsg(), "Error from 22BinaryOperationWrapper - Additional error info: 8Subtract: input1 "
                                     "type count does not match(input1 has type 0and input2 has type 2)");
    EXPECT_EQ(log.atLevel(LogLevel::Failure).size(), 1);
    EXPECT_FALSE(result.contains("difference"));
    EXPECT_FALSE(result.contains("masked"));
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(tail->runs(), 0);
}

TEST_F(StepTree, AMissingBranchFlagFailsTheRunWithTheConditionsMessage)
{
    Result result;
    result.setToMap("image1", &image1);
    result.setToMap("image2", &image2);
    // Calling runTree directly leaves the flags unpublished. The subtraction stands before the
    // branch and still stores 70; then the condition fails the run and neither branch stores
    // "masked".
    runTree(result);
    EXPECT_EQ(result.getStatusFlag(), ResultStatusError);
    EXPECT_EQ(result.getStatusMsg(), "Condition key useMask missing");
    EXPECT_EQ(at(result, "difference", 0), 70);
    EXPECT_FALSE(result.contains("masked"));
}
