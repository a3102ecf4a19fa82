/*
 * Checks CaptureInfo and VideoWriterOpenCV by writing small MJPG videos into a temporary folder
 * and reading them back with OpenCV. The writer takes its rate and frame size from a CaptureInfo.
 * A file that could not be opened shows at writeImg(), which returns false and leaves a text for
 * getStatusMsg(). Tests that read a video back put the writer in an inner block, because the file
 * is complete only once the writer is destroyed. The last test runs once for each thing planted at
 * the target path.
 */
#include "lumivex/Data/CaptureInfo.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Data/VideoWriterOpenCV.h"
#include "samples/CounterSnapshot.h"
#include "samples/TempDir.h"
#include "support/CallWatchdog.h"
#include "support/NamedByTitle.h"
#include "support/PlantedTarget.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <chrono>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{
const int mjpg = cv::VideoWriter::fourcc('M', 'J', 'P', 'G');

// Rows come first here, while CaptureInfo takes the width first: a frame of 48 rows and 64 columns
// fits CaptureInfo(12, 0, 64, 48).
ImgOpenCV frameOf(int rows, int cols, int type, const cv::Scalar& colour)
{
    return ImgOpenCV(cv::Mat(rows, cols, type, colour));
}

// Every frame of the file, as OpenCV's FFmpeg reader gives them.
std::vector<cv::Mat> readBack(const std::string& path)
{
    cv::VideoCapture capture(path, cv::CAP_FFMPEG);
    std::vector<cv::Mat> frames;
    cv::Mat frame;
    while (capture.read(frame)) {
        // read() may reuse the buffer of frame, and copying a cv::Mat shares its pixels. Without
        // clone() the entries could all show the last picture.
        frames.push_back(frame.clone());
    }
    return frames;
}
}

TEST(CaptureInfo, ReturnsTheFourValuesItWasMadeWith)
{
    CaptureInfo info(25, 7, 640, 480);
    EXPECT_EQ(info.getFps(), 25);
    EXPECT_EQ(info.getActualFrame(), 7);
    EXPECT_EQ(info.getImageWidth(), 640);
    EXPECT_EQ(info.getImageHeight(), 480);
}

TEST(VideoWriterOpenCV, WritesARealVideoThatReadsBackFrameByFrame)
{
    TempDir dir;
    const std::string path = dir.file("out.avi");
    const cv::Scalar colours[] = {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}};
    {
        CaptureInfo info(12, 0, 64, 48);
        VideoWriterOpenCV writer(QString::fromStdString(path), mjpg, &info);
        for (const cv::Scalar& colour : colours) {
            ImgOpenCV frame = frameOf(48, 64, CV_8UC3, colour);
            EXPECT_TRUE(writer.writeImg(&frame));
        }
        EXPECT_TRUE(writer.getStatusMsg().isNull());
    }
    cv::VideoCapture capture(path, cv::CAP_FFMPEG);
    ASSERT_TRUE(capture.isOpened());
    EXPECT_EQ(capture.get(cv::CAP_PROP_FPS), 12.0);
    EXPECT_EQ(static_cast<int>(capture.get(cv::CAP_PROP_FOURCC)), mjpg);
    capture.release();

    const std::vector<cv::Mat> frames = readBack(path);
    ASSERT_EQ(frames.size(), 3u);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].size(), cv::Size(64, 48));
        // MJPG is lossy: the colour comes back close, not exact.
        EXPECT_LT(cv::norm(cv::mean(frames[i]) - colours[i], cv::NORM_INF), 8.0) << "frame " << i;
    }
}

TEST(VideoWriterOpenCV, PathIsPassedAsUtf8)
{
    TempDir dir;
    const QString path = QString::fromStdString(dir.path()) + QString::fromUtf8("/vid\u00e9o.avi");
    {
        CaptureInfo info(5, 0, 32, 32);
        VideoWriterOpenCV writer(path, mjpg, &info);
        ImgOpenCV frame = frameOf(32, 32, CV_8UC3, cv::Scalar(1, 2, 3));
        EXPECT_TRUE(writer.writeImg(&frame));
    }
    // The file is looked up by the same QString, so it is found only if the writer encoded the
    // accented letter as Qt does for file names.
    EXPECT_TRUE(QFileInfo(path).size() > 0);
}

TEST(VideoWriterOpenCV, AWriterThatDidNotOpenFailsEveryWrite)
{
    TempDir dir;
    CaptureInfo info(25, 0, 32, 32);
    // The folder named missing does not exist, so the file cannot be created.
    VideoWriterOpenCV writer(QString::fromStdString(dir.file("missing/out.avi")), mjpg, &info);
    ImgOpenCV frame = frameOf(32, 32, CV_8UC3, cv::Scalar(1, 2, 3));
    EXPECT_FALSE(writer.writeImg(&frame));
    EXPECT_FALSE(writer.writeImg(&frame));
    EXPECT_EQ(writer.getStatusMsg(), "Cannot create file.");
}

TEST(VideoWriterOpenCV, RefusesFramesOpenCVWouldDropOrThrowOnAndWritesNoneOfThem)
{
    TempDir dir;
    const std::string path = dir.file("out.avi");
    {
        CaptureInfo info(10, 0, 64, 48);
        VideoWriterOpenCV writer(QString::fromStdString(path), mjpg, &info);
        ImgOpenCV good = frameOf(48, 64, CV_8UC3, cv::Scalar(90, 90, 90));
        // Only the height is wrong: 40 rows instead of 48, reported below as 64x40.
        ImgOpenCV smaller = frameOf(40, 64, CV_8UC3, cv::Scalar(1, 1, 1));
        ImgOpenCV grey = frameOf(48, 64, CV_8UC1, cv::Scalar(1));
        ImgOpenCV deep = frameOf(48, 64, CV_16UC3, cv::Scalar(1, 1, 1));
        ImgOpenCV empty;

        EXPECT_FALSE(writer.writeImg(nullptr));
        EXPECT_EQ(writer.getStatusMsg(), "Frame is NULL.");
        EXPECT_FALSE(writer.writeImg(&smaller));
        // OpenCV's type number is the depth plus 8 for each channel after the first: CV_8UC3 is 0
        // + 16 = 16, CV_8UC1 is 0 and CV_16UC3 is 2 + 16 = 18.
        EXPECT_EQ(writer.getStatusMsg(),
                  "Frame does not match the video(frame is 64x40 of type 16, the video takes 64x48 of type 16).");
        EXPECT_FALSE(writer.writeImg(&grey));
        EXPECT_EQ(writer.getStatusMsg(),
                  "Frame does not match the video(frame is 64x48 of type 0, the video takes 64x48 of type 16).");
        EXPECT_FALSE(writer.writeImg(&deep));
        EXPECT_EQ(writer.getStatusMsg(),
                  "Frame does not match the video(frame is 64x48 of type 18, the video takes 64x48 of type 16).");
        EXPECT_FALSE(writer.writeImg(&empty));
        // A refusal does not block later frames, and a successful write does not clear the
        // message: the text checked next is still the one for the empty frame.
        EXPECT_TRUE(writer.writeImg(&good));
        EXPECT_EQ(writer.getStatusMsg(),
                  "Frame does not match the video(frame is 0x0 of type 0, the video takes 64x48 of type 16).");
    }
    EXPECT_EQ(readBack(path).size(), 1u);
}

TEST(VideoWriterOpenCV, IsCountedWithTheCaptureInfo)
{
    TempDir dir;
    CounterSnapshot snapshot;
    CaptureInfo* info = new CaptureInfo(25, 0, 16, 16);
    VideoWriterOpenCV* writer = new VideoWriterOpenCV(QString::fromStdString(dir.file("c.avi")), mjpg, info);
    EXPECT_EQ(snapshot.changes().value("CaptureInfo"), 1);
    EXPECT_EQ(snapshot.changes().value("VideoWriterOpenCV"), 1);
    // The info goes first, so the writer must not need it when it closes.
    delete info;
    delete writer;
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
}

namespace
{
class VideoWriterPlantedTargets : public testing::TestWithParam<PlantedTarget>
{
};

mode_t typeAt(const std::string& path)
{
    struct stat status;
    // lstat() looks at the entry itself, so a symbolic link is seen as a link and not as its
    // target. 0 means that nothing could be examined there.
    return ::lstat(path.c_str(), &status) == 0 ? (status.st_mode & S_IFMT) : 0;
}
}

// FFmpeg opens the video by name, so whatever is there must be refused
// before it does: it would wait on a FIFO for ever and write through a link.
TEST_P(VideoWriterPlantedTargets, AreRefusedBeforeTheFileIsOpened)
{
    const PlantedTarget& p = GetParam();
    TempDir dir;
    const std::string target = dir.file("out.avi");
    const std::string elsewhere = dir.file("elsewhere.avi");
    p.plantAt(target, elsewhere);
    const mode_t planted = typeAt(target);
    {
        // Declared first and so destroyed last: its lifetime covers opening, writing and closing
        // the video.
        const CallWatchdog watchdog(std::string("a video writer over ") + p.title, std::chrono::seconds(20));
        CaptureInfo info(10, 0, 32, 32);
        VideoWriterOpenCV writer(QString::fromStdString(target), mjpg, &info);
        ImgOpenCV frame = frameOf(32, 32, CV_8UC3, cv::Scalar(1, 2, 3));
        EXPECT_FALSE(writer.writeImg(&frame));
        EXPECT_EQ(writer.getStatusMsg(), "Cannot create file.");
    }
    // The planted thing must still be there with its type, neither removed nor replaced by a
    // regular file.
    EXPECT_EQ(typeAt(target), planted);
    p.expectElsewhereUntouched(elsewhere);
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoWriterPlantedTargets,
                         testing::Values(PlantedTargets::fifoWithoutReader, PlantedTargets::symbolicLinkToAFile,
                                         PlantedTargets::symbolicLinkToAFreeName),
                         NamedByTitle());
