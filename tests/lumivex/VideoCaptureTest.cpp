/*
 * Drives CaptureFromVideo over files, cameras and paths that cannot be read, and checks frames,
 * status, messages and capture information. Several tests write a five-frame video into a
 * temporary folder, where each frame has its own colour, so a decoded picture tells its position.
 * getFrame() and fillFrame() advance one shared position and getInfo() reports it, so the order of
 * calls in a test decides the expected values. CounterSnapshot compares object counts to show when
 * frames and records are deleted.
 */
#include "lumivex/Capture/CaptureFromVideo.h"
#include "lumivex/Data/CaptureInfo.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/CounterSnapshot.h"
#include "samples/HostileFiles.h"
#include "samples/TempDir.h"
#include "support/HostilePath.h"
#include "support/NamedByTitle.h"
#include "support/SampleData.h"
#include "support/VideoFile.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <cmath>
#include <string>

namespace
{
const QString endOfInput = "16CaptureFromVideo: All files has been loaded";
const int frameCount = 5;

// Frame k of the written video: blue rises and red falls with k.
cv::Scalar colourOf(int k)
{
    // OpenCV orders the channels blue, green, red. For k = 0 to 4 blue runs from 0 to 160 and red
    // from 200 to 40, so each value fits in a byte; at k = 6 red would be -40.
    return cv::Scalar(k * 40, 100, 200 - k * 40);
}

// A short MJPG video of 64 x 48 frames at 10 frames per second.
std::string writeVideo(const TempDir& dir)
{
    const std::string path = dir.file("made.avi");
    // EXPECT is used since a failing ASSERT returns without a value, which does not compile in a
    // function that returns a string.
    EXPECT_TRUE(VideoFile::writeMjpg(path, cv::Size(64, 48), frameCount, colourOf));
    return path;
}

// MJPG is lossy: a frame is recognised by its mean colour.
bool showsFrame(const ImgOpenCV& image, int k)
{
    const cv::Mat& m = *image.getDataConst();
    if (m.size() != cv::Size(64, 48) || m.type() != CV_8UC3) {
        return false;
    }
    const cv::Scalar mean = cv::mean(m);
    for (int c = 0; c < 3; ++c) {
        // Neighbouring frames differ by 40 in blue and red, so a tolerance of 4 absorbs the
        // compression loss without confusing two frames. Frame 1 is (40, 100, 160): a mean blue of
        // 37 passes, one of 35 does not.
        if (std::abs(mean[c] - colourOf(k)[c]) > 4) {
            return false;
        }
    }
    return true;
}

void expectInfo(CaptureInfo* info, int fps, int frame, int width, int height)
{
    // A failed ASSERT leaves only this helper and the calling test goes on. It keeps the lines
    // below from reading through a null pointer.
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getFps(), fps);
    EXPECT_EQ(info->getActualFrame(), frame);
    EXPECT_EQ(info->getImageWidth(), width);
    EXPECT_EQ(info->getImageHeight(), height);
}
}

TEST(CaptureFromVideo, FileFramesComeInOrderIntoOneFrameThenTheInputEnds)
{
    TempDir dir;
    CaptureFromVideo source(QString::fromStdString(writeVideo(dir)), false, 0, 0, 0);

    ImgOpenCV* first = source.getFrame();
    ASSERT_NE(first, nullptr);
    for (int k = 0; k < frameCount; ++k) {
        // The first frame was fetched before the loop; fetching again for k = 0 would skip a
        // picture. Later calls must return the same pointer, since the source decodes into one
        // frame it keeps.
        ImgOpenCV* frame = k == 0 ? first : source.getFrame();
        ASSERT_EQ(frame, first) << "frame " << k;
        EXPECT_TRUE(showsFrame(*frame, k)) << "frame " << k << " mean " << cv::mean(*frame->getDataConst());
        EXPECT_EQ(frame->getName(), "VideoFrame");
    }
    EXPECT_EQ(source.getStatus(), UnitStatusOk);

    for (int extra = 0; extra < 2; ++extra) {
        EXPECT_EQ(source.getFrame(), nullptr);
        EXPECT_EQ(source.getStatus(), UnitStatusEndOfInput);
        EXPECT_EQ(source.getStatusMessage(), endOfInput);
    }
    ImgOpenCV target;
    EXPECT_FALSE(source.fillFrame(&target));
    EXPECT_TRUE(showsFrame(*first, frameCount - 1)) << "the last frame stays";
}

TEST(CaptureFromVideo, FillFrameSharesThePositionWithGetFrame)
{
    TempDir dir;
    CaptureFromVideo source(QString::fromStdString(writeVideo(dir)), false, 0, 0, 0);
    ImgOpenCV target;
    target.setName("old");

    // Taken after source and target exist, so a counted object that fillFrame() made and kept
    // would show as a change.
    CounterSnapshot counts;
    ASSERT_TRUE(source.fillFrame(&target));
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
    EXPECT_TRUE(showsFrame(target, 0));
    EXPECT_EQ(target.getName(), "VideoFrame");

    ImgOpenCV* frame = source.getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(showsFrame(*frame, 1));
    // Reading frame 1 through getFrame() must leave the picture filled earlier alone, so the two
    // images cannot share pixels.
    EXPECT_TRUE(showsFrame(target, 0));
}

TEST(CaptureFromVideo, FileSourceIgnoresSizeAndRate)
{
    TempDir dir;
    // The same rate and size make an absent camera report a refused resolution in the failure
    // cases below; for a file they have no effect.
    CaptureFromVideo source(QString::fromStdString(writeVideo(dir)), false, 30, 642, 480);
    ImgOpenCV* frame = source.getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(showsFrame(*frame, 0));
    ImgOpenCV target;
    EXPECT_TRUE(source.fillFrame(&target));
    EXPECT_EQ(source.getStatus(), UnitStatusOk);
}

TEST(CaptureFromVideo, InfoDescribesThePositionAndReplacesTheLastRecord)
{
    TempDir dir;
    CaptureFromVideo source(QString::fromStdString(writeVideo(dir)), false, 0, 0, 0);
    CounterSnapshot counts;
    expectInfo(source.getInfo(), 10, 0, 64, 48);
    ASSERT_NE(source.getFrame(), nullptr);
    ASSERT_NE(source.getFrame(), nullptr);
    // Two frames were read, so the position is 2: the number of frames taken, which is also the
    // index of the next one.
    expectInfo(source.getInfo(), 10, 2, 64, 48);
    EXPECT_EQ(counts.changes().value("CaptureInfo"), 1) << "the first record is deleted by the second call";
    EXPECT_EQ(source.getStatus(), UnitStatusOk);
}

TEST(CaptureFromVideo, DeletingThroughTheInterfaceReleasesFrameAndInfo)
{
    TempDir dir;
    const QString path = QString::fromStdString(writeVideo(dir));
    CounterSnapshot counts;
    CaptureFromVideo* source = new CaptureFromVideo(path, false, 0, 0, 0);
    ASSERT_NE(source->getFrame(), nullptr);
    source->getInfo();
    EXPECT_EQ(counts.changes().value("CaptureFromVideo"), 1);
    // Deleting through the base pointer needs a virtual destructor in iCapture; without one the
    // behaviour would be undefined and the frame and record could stay alive.
    delete static_cast<iCapture*>(source);
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

namespace
{
// A camera index no machine of ours has.
const char* const absentCamera = "99";

// One unreadable source with the constructor's arguments and the text expected from each read
// method. In both texts <source> is replaced by the real path or camera index, since the temporary
// folder's path is known only at run time.
struct FailureCase
{
    const char* title;
    const char* source; // empty: a missing file in the test's folder, unless made
    bool isDevice;
    int fps;
    int width;
    int height;
    const char* getFrameText;
    const char* fillFrameText;
    // Makes what stands at the source path in the test's folder.
    HostilePath::Maker make = nullptr;

    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.title; }
};

QString sourceOf(const FailureCase& c, const TempDir& dir)
{
    // A maker wins over source, so the cases that have one leave source empty.
    if (c.make) {
        return QString::fromStdString(c.make(dir));
    }
    return *c.source ? QString(c.source) : QString::fromStdString(dir.file("missing.avi"));
}

class VideoFailure : public testing::TestWithParam<FailureCase>
{
};
}

TEST_P(VideoFailure, EveryReadFailsWithStatusOneAndItsText)
{
    TempDir dir;
    const FailureCase& c = GetParam();
    const QString source = sourceOf(c, dir);
    CaptureFromVideo video(source, c.isDevice, c.fps, c.width, c.height);
    // fillFrame() is expected to report under getFrame()'s name too, so one prefix serves both;
    // the texts after it can differ.
    const QString prefix = "16CaptureFromVideo: Error from CaptureFromVideo::getFrame(): ";

    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(video.getFrame(), nullptr);
        EXPECT_EQ(video.getStatus(), UnitStatusError);
        EXPECT_EQ(video.getStatusMessage(), prefix + QString(c.getFrameText).replace("<source>", source));
    }
    ImgOpenCV target;
    EXPECT_FALSE(video.fillFrame(&target));
    EXPECT_EQ(video.getStatusMessage(), prefix + QString(c.fillFrameText).replace("<source>", source));
    EXPECT_TRUE(target.getDataConst()->empty());
    // A source that could not be read still gives a record, filled with zeros, rather than null.
    expectInfo(video.getInfo(), 0, 0, 0, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, VideoFailure,
    testing::Values(
        FailureCase{"MissingFile", "", false, 0, 0, 0, "Cannot open file <source>", "Cannot open file <source>"},
        // FFmpeg's open waited for ever for a FIFO's writer: only a regular
        // file reaches it.
        FailureCase{"FifoWithoutWriter", "", false, 0, 0, 0, "Cannot open file <source>", "Cannot open file <source>",
                    HostilePath::madeBy("fifo.avi", HostileFiles::makeFifo)},
        FailureCase{"Socket", "", false, 0, 0, 0, "Cannot open file <source>", "Cannot open file <source>",
                    HostilePath::madeBy("socket.avi", HostileFiles::makeSocket)},
        FailureCase{"CharacterDevice", "/dev/zero", false, 0, 0, 0, "Cannot open file <source>",
                    "Cannot open file <source>"},
        FailureCase{"LinkToCharacterDevice", "", false, 0, 0, 0, "Cannot open file <source>",
                    "Cannot open file <source>", HostilePath::madeBy("zero.avi", HostileFiles::linkToZeroDevice)},
        FailureCase{"Directory", "", false, 0, 0, 0, "Cannot open file <source>", "Cannot open file <source>",
                    [](const TempDir& d) { return d.path(); }},
        FailureCase{"AbsentCamera", absentCamera, true, 0, 0, 0, "Cannot read from device <source>",
                    "Cannot read from device <source>"},
        FailureCase{"AbsentCameraWidthZeroMakesNoRequest", absentCamera, true, 30, 0, 480,
                    "Cannot read from device <source>", "Cannot read from device <source>"},
        FailureCase{"AbsentCameraRefusesSize", absentCamera, true, 30, 640, 480,
                    "Cannot set fps or resolution 640x480", "Cannot set resolution 640x480"},
        FailureCase{"AbsentCameraRefusesOddWidth", absentCamera, true, 30, 642, 480,
                    "Cannot set fps or resolution 642x480", "Cannot set resolution 642x480"}),
    NamedByTitle());

namespace
{
QString sampleVideo(const char* name)
{
    return QString::fromStdString(SampleData::path(name));
}
}

TEST(CaptureFromVideo, RealVideoIsReadToItsEnd)
{
    ASSERT_TRUE(SampleData::present("vtest.avi"));
    const QString path = sampleVideo("vtest.avi");
    CaptureFromVideo source(path, false, 0, 0, 0);
    expectInfo(source.getInfo(), 10, 0, 768, 576);
    // A separate reader gives the expected count, so the position of source stays at 0.
    const int expectedFrames = static_cast<int>(cv::VideoCapture(path.toStdString()).get(cv::CAP_PROP_FRAME_COUNT));
    // Without this a count of 0 would match a loop that never ran.
    ASSERT_GT(expectedFrames, 0);

    int frames = 0;
    ImgOpenCV* first = source.getFrame();
    for (ImgOpenCV* frame = first; frame != nullptr; frame = source.getFrame()) {
        ASSERT_EQ(frame, first);
        ASSERT_EQ(frame->getDataConst()->size(), cv::Size(768, 576));
        ASSERT_EQ(frame->getDataConst()->type(), CV_8UC3);
        ++frames;
    }
    EXPECT_EQ(frames, expectedFrames);
    EXPECT_EQ(source.getStatus(), UnitStatusEndOfInput);
    EXPECT_EQ(source.getStatusMessage(), endOfInput);
    expectInfo(source.getInfo(), 10, expectedFrames, 768, 576);
}

TEST(CaptureFromVideo, FractionalRateIsTruncated)
{
    ASSERT_TRUE(SampleData::present("Megamind.avi"));
    const QString path = sampleVideo("Megamind.avi");
    CaptureFromVideo source(path, false, 0, 0, 0);
    // One frame is read first, so the expected position is 1. The rate of this video tells
    // truncation from rounding: 23.976 would round to 24.
    ASSERT_NE(source.getFrame(), nullptr);
    expectInfo(source.getInfo(), 23, 1, 720, 528); // 23.976 frames per second
}
