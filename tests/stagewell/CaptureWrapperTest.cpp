/*
 * Checks how CaptureWrapper turns a read from its frame source into entries and a status on the
 * Result. A frame goes under the image key, and a video source's information under the info key if
 * one is given. A source's error becomes status 1 and a source without further frames becomes
 * status 2, and in both cases TestFramework does not run the pipeline behind the capture. The log
 * is recorded where warnings and errors matter, since part of the behaviour shows there alone.
 */
#include "lumivex/Capture/CaptureFromFile.h"
#include "lumivex/Capture/CaptureFromVideo.h"
#include "lumivex/Capture/FrameSource.h"
#include "lumivex/Data/CaptureInfo.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/TempDir.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Base/TestFramework.h"
#include "stagewell/Models/CaptureWrapper.h"
#include "support/LogCheck.h"
#include "support/RecordingLogSink.h"
#include "support/ScriptedStep.h"
#include "support/StepContract.h"
#include "support/VideoFile.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <string>

namespace
{
// A source that has no frame and sets no status: the one way to reach a
// NULL frame with status 0.
class SilentSource : public FrameSource
{
    INSTANCE_COUNTED

public:
    // The name has its length in front, the form in which the messages below name a source, as in
    // 15CaptureFromFile.
    SilentSource() : FrameSource("12SilentSource") {}
    int reads = 0;

protected:
    // Leaves the picture and the error text untouched, so that nothing but the return value tells
    // of the missing frame.
    bool readNext(ReadFor, cv::Mat&, QString&) override
    {
        ++reads;
        return false;
    }
};

std::string writePicture(const TempDir& dir)
{
    // PNG keeps pixels exactly, so a test can compare the values read back with the ones written.
    const std::string path = dir.file("picture.png");
    EXPECT_TRUE(cv::imwrite(path, cv::Mat(6, 8, CV_8UC3, cv::Scalar(1, 2, 3))));
    return path;
}

std::string writeVideo(const TempDir& dir, int frames)
{
    const std::string path = dir.file("clip.avi");
    EXPECT_TRUE(VideoFile::writeMjpg(path, cv::Size(32, 24), frames, [](int k) { return cv::Scalar(k * 50, 0, 0); }));
    return path;
}

// The caller deletes the step, and the step deletes the source it is given.
CaptureWrapper* stepOverFile(const std::string& path, QString infoKey = "")
{
    return new CaptureWrapper(new CaptureFromFile(QString::fromStdString(path)), "Image", infoKey);
}
}

TEST(CaptureWrapper, IdCountedNameAndOwnershipOfTheSource)
{
    EXPECT_EQ(CaptureWrapper::getClassName(), "CaptureWrapper");
    StepContract::expectIdAndCountsOf([] { return stepOverFile("/no/such/file.png"); }, "CaptureWrapper",
                                      "CaptureWrapper", {"CaptureFromFile"});
}

TEST(CaptureWrapper, StoresEachFrameUnderTheImageKeyWithoutWarning)
{
    TempDir dir;
    CaptureWrapper* step = stepOverFile(writePicture(dir));
    RecordingLogSink log;
    Result result;
    // The second run finds the key already filled and must replace the frame without a warning.
    for (int run = 0; run < 2; ++run) {
        WrapperBase::runStep(step, &result);
        EXPECT_EQ(result.getStatusFlag(), 0);
        ASSERT_FALSE(result.isNull("Image"));
        const ImgOpenCV* frame = static_cast<ImgOpenCV*>(result.getFromMap("Image"));
        EXPECT_EQ(frame->getName(), "picture.png");
        // Row 5, column 7 is the last pixel of the 6 by 8 picture, so a frame of a smaller size
        // would not pass unnoticed.
        EXPECT_EQ(frame->getDataConst()->at<cv::Vec3b>(5, 7), cv::Vec3b(1, 2, 3));
    }
    EXPECT_TRUE(log.records().isEmpty());
    delete step;
}

TEST(CaptureWrapper, InfoKeyOverAFileSourceWarnsOnEveryRunAndStoresOnlyTheFrame)
{
    TempDir dir;
    CaptureWrapper* step = stepOverFile(writePicture(dir), "Info");
    RecordingLogSink log;
    Result result;
    WrapperBase::runStep(step, &result);
    // Run twice because the warning is meant for every run, not just the first.
    WrapperBase::runStep(step, &result);

    EXPECT_EQ(result.getStatusFlag(), 0);
    EXPECT_FALSE(result.isNull("Image"));
    EXPECT_FALSE(result.contains("Info"));
    const QList<LogRecord> warnings = log.atLevel(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2);
    // The total equals the number of warnings, so nothing was logged at another level.
    ASSERT_EQ(log.records().size(), 2);
    for (const LogRecord& warning : warnings) {
        LogCheck::expectRecord(warning, LogLevel::Warning, "Models\\CaptureWrapper", "14CaptureWrapper", "wrapperBody",
                               57, "Capture info could be taken only from CaptureFromVideo unit.");
    }
    delete step;
}

TEST(CaptureWrapper, VideoSourcePublishesFrameAndCurrentInfoThenStopsAtItsEnd)
{
    TempDir dir;
    const int frames = 3;
    CaptureWrapper step(new CaptureFromVideo(QString::fromStdString(writeVideo(dir, frames)), false, 0, 0, 0),
                        "Image", "Info");
    RecordingLogSink log;
    Result result;
    // Counts from 1 to match the frame number in the information: after the first of 3 frames it
    // is 1, after the last it is 3. Information taken before the read would lag by one.
    for (int run = 1; run <= frames; ++run) {
        WrapperBase::runStep(&step, &result);
        ASSERT_EQ(result.getStatusFlag(), 0) << "run " << run;
        const ImgOpenCV* frame = static_cast<ImgOpenCV*>(result.getFromMap("Image"));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->getName(), "VideoFrame");
        CaptureInfo* info = static_cast<CaptureInfo*>(result.getFromMap("Info"));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->getActualFrame(), run) << "the information follows the frame just read";
        EXPECT_EQ(info->getImageWidth(), 32);
        EXPECT_EQ(info->getImageHeight(), 24);
        EXPECT_EQ(info->getFps(), 10);
    }
    EXPECT_TRUE(log.problems().isEmpty());

    // Kept for comparing addresses: a run that finds no frame must neither replace nor remove the
    // stored one.
    void* lastFrame = result.getFromMap("Image");
    ScriptedStep pipeline;
    // The fourth read of a clip with 3 frames. The end of the video is a stop with status 2, not
    // an error.
    TestFramework::execute(&step, &pipeline, &result);
    EXPECT_EQ(result.getStatusFlag(), 2);
    EXPECT_EQ(result.getStatusMsg(),
              "Stopped from CaptureWrapper - Additional stop info: 16CaptureFromVideo: All files has been loaded");
    EXPECT_EQ(pipeline.runs(), 0);
    EXPECT_EQ(result.getFromMap("Image"), lastFrame) << "the old entry stays";
}

TEST(CaptureWrapper, MissingFileStopsTheRunWithStatusOne)
{
    TempDir dir;
    // Nothing is written at this path, so the source fails on its first read.
    const std::string path = dir.file("absent.png");
    CaptureWrapper* capture = stepOverFile(path, "Info");
    ScriptedStep pipeline;
    RecordingLogSink log;
    Result result;
    TestFramework::execute(capture, &pipeline, &result);

    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_EQ(result.getStatusMsg(), "Error from CaptureWrapper - Additional error info: 15CaptureFromFile: Error "
                                     "from CaptureFromFile::getFrame(): File " +
                                         QString::fromStdString(path) + " not found");
    EXPECT_EQ(pipeline.runs(), 0);
    EXPECT_FALSE(result.contains("Image"));
    EXPECT_FALSE(result.contains("Info"));
    ASSERT_EQ(log.atLevel(LogLevel::Failure).size(), 1);
    // The error is logged once, with the same text that the Result carries.
    EXPECT_EQ(log.atLevel(LogLevel::Failure).first().text, result.getStatusMsg());
    delete capture;
}

TEST(CaptureWrapper, VideoThatDoesNotOpenIsAnErrorAndItsInfoIsDropped)
{
    TempDir dir;
    CaptureWrapper step(new CaptureFromVideo(QString::fromStdString(dir.file("none.avi")), false, 0, 0, 0), "Image",
                        "Info");
    Result result;
    WrapperBase::runStep(&step, &result);
    // A video that cannot be opened gives 1, unlike one that has been read to its end, which gives
    // 2.
    EXPECT_EQ(result.getStatusFlag(), 1);
    EXPECT_TRUE(result.getStatusMsg().startsWith("Error from CaptureWrapper - Additional error info: "
                                                 "16CaptureFromVideo: Error from CaptureFromVideo::getFrame(): "
                                                 "Cannot open file "));
    // A video source could supply information, but without a frame none is stored.
    EXPECT_FALSE(result.contains("Info"));
}

TEST(CaptureWrapper, NoFrameWithoutStatusIsAStopWithoutDetail)
{
    // The step owns the source. This pointer serves to read the counter and is valid while the
    // step lives.
    SilentSource* source = new SilentSource;
    CaptureWrapper step(source, "Image", "");
    Result result;
    WrapperBase::runStep(&step, &result);
    EXPECT_EQ(source->reads, 1);
    EXPECT_EQ(result.getStatusFlag(), 2);
    // With no message from the source, the part with the additional stop info is left out
    // altogether.
    EXPECT_EQ(result.getStatusMsg(), "Stopped from CaptureWrapper");
    EXPECT_FALSE(result.contains("Image"));
}

TEST(CaptureWrapper, DoesNothingOnAResultThatAlreadyStopped)
{
    // An error and a stop must hold the step back alike, so both flags are tried with a new source
    // and Result.
    for (int flag : {ResultStatusError, ResultStatusStopped}) {
        SilentSource* source = new SilentSource;
        CaptureWrapper step(source, "Image", "Info");
        RecordingLogSink log;
        Result result;
        result.setStatusFlag(flag, "earlier");
        // Drops anything logged while the status was set, so that a record found later can come
        // from the step alone.
        log.clear();
        WrapperBase::runStep(&step, &result);
        // The source is not even asked, so a video would not lose a frame to a run that has
        // already ended.
        EXPECT_EQ(source->reads, 0);
        EXPECT_EQ(result.getStatusMsg(), "earlier");
        EXPECT_TRUE(log.records().isEmpty());
    }
}
