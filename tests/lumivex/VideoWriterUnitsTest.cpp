/*
 * Tests the path from capture information to a finished video file: FileNamePattern fills date and
 * time into a name, VideoWriterCreator opens a writer for that name, and VideoWriterSetter passes
 * frames to the writer. The creator owns its writer and deletes it at the next successful
 * calculate() or in its own destructor, so a pointer it hands out lives no longer than that.
 * Reading a video back therefore waits until the creator is gone. Faults met while writing surface
 * in the setter's status, while a missing CaptureInfo surfaces in the creator's.
 */
#include "lumivex/Capture/CaptureFromVideo.h"
#include "lumivex/Data/CaptureInfo.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Data/VideoWriterOpenCV.h"
#include "lumivex/Output/FileNamePattern.h"
#include "lumivex/Output/VideoWriterCreator.h"
#include "lumivex/Output/VideoWriterSetter.h"
#include "samples/CounterSnapshot.h"
#include "samples/TempDir.h"
#include "support/NamedByTitle.h"
#include "support/SampleData.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <opencv2/videoio.hpp>

#include <memory>
#include <string>

namespace
{
const int mjpg = cv::VideoWriter::fourcc('M', 'J', 'P', 'G');

struct PatternCase
{
    const char* title;
    const char* pattern;
    QDateTime moment;
    const char* expected;

    // GoogleTest finds this by argument-dependent lookup and prints the title in place of the
    // structure's raw bytes.
    friend void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.title; }
};

class FileNamePatternCases : public testing::TestWithParam<PatternCase>
{
};

const QDateTime march7(QDate(2014, 3, 7), QTime(14, 5, 9, 123));
// Small values show the padding: 6 milliseconds become 006 and hour 3 becomes 03.
const QDateTime earlyMorning(QDate(2021, 1, 2), QTime(3, 4, 5, 6));

// The names the pattern video_<date>_<time>.avi gives, as a test sees them
// without reading the clock.
const QRegularExpression timedVideoName("^video_\\d{4}_\\d{2}_\\d{2}_\\d{2}-\\d{2}-\\d{2}-\\d{3}\\.avi$");

// The frames of a video file as OpenCV's FFmpeg reader gives them.
struct ReadBack
{
    int count = 0;
    cv::Size size;
    double fps = 0;
};

ReadBack readBack(const QString& path)
{
    cv::VideoCapture capture(path.toStdString(), cv::CAP_FFMPEG);
    ReadBack read;
    read.fps = capture.get(cv::CAP_PROP_FPS);
    cv::Mat frame;
    // A file that does not open leaves count at 0, since the first read() fails, so callers need
    // no separate check.
    while (capture.read(frame)) {
        ++read.count;
        read.size = frame.size();
    }
    return read;
}

QStringList filesIn(const TempDir& dir)
{
    // QDir::Files leaves out subfolders, and the names come without their path.
    return QDir(QString::fromStdString(dir.path())).entryList(QDir::Files);
}

// cv::Size holds the width first, so {32, 24} fits CaptureInfo(10, 0, 32, 24); the value goes into
// each of the three channels.
ImgOpenCV frameOf(cv::Size size, int value)
{
    return ImgOpenCV(cv::Mat(size, CV_8UC3, cv::Scalar::all(value)));
}
}

TEST_P(FileNamePatternCases, ReplacesDateThenTimeInAnyCase)
{
    const PatternCase& c = GetParam();
    EXPECT_EQ(FileNamePattern::withDateAndTime(c.pattern, c.moment), c.expected);
}

// A placeholder counts only when complete: <dates>, and <date without its closing bracket, stay as
// they are. One that occurs twice is replaced both times.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileNamePatternCases,
    testing::Values(
        PatternCase{"DateAndTime", "out/video_<date>_<time>.avi", march7, "out/video_2014_03_07_14-05-09-123.avi"},
        PatternCase{"DateInCapitals", "<DATE>.avi", march7, "2014_03_07.avi"},
        PatternCase{"MixedCaseTime", "<Time>_<tImE>", march7, "14-05-09-123_14-05-09-123"},
        PatternCase{"EveryPartPadded", "<date>-<time>", earlyMorning, "2021_01_02-03-04-05-006"},
        PatternCase{"OtherPlaceholdersStay", "<counter>_<dates>_<date", march7, "<counter>_<dates>_<date"},
        PatternCase{"NoPlaceholder", "fixed.avi", march7, "fixed.avi"}),
    NamedByTitle());

TEST(VideoWriterCreator, WritesASourcesFramesToAFileNamedAfterTheMomentThatReadsBackWithTheirSizeAndCount)
{
    ASSERT_TRUE(SampleData::present("vtest.avi"));
    CaptureFromVideo source(QString::fromStdString(SampleData::path("vtest.avi")), false, 0, 0, 0);
    TempDir dir;
    // Held by pointer so that the creator can go before the file is read, while source and its
    // info stay alive for the comparisons at the end.
    auto creator =
        std::make_unique<VideoWriterCreator>(QString::fromStdString(dir.path()), "video_<date>_<time>.avi", mjpg);
    VideoWriterSetter setter;

    ImgOpenCV* frame = source.getFrame();
    ASSERT_NE(frame, nullptr);
    CaptureInfo* info = source.getInfo();
    VideoWriterOpenCV* writer = creator->calculate(info);
    ASSERT_NE(writer, nullptr);
    const int frames = 6;
    // One frame was read before the loop, so each pass writes first and then fetches the next. The
    // seventh frame is fetched but not written.
    for (int k = 0; k < frames; ++k) {
        setter.calculate(frame, writer);
        frame = source.getFrame();
    }
    EXPECT_EQ(setter.getStatus(), 0);
    EXPECT_EQ(creator->getStatus(), 0);
    // Deleting the creator closes its writer's file.
    creator.reset();

    const QStringList files = filesIn(dir);
    // first() needs a list that is not empty, hence ASSERT.
    ASSERT_EQ(files.size(), 1);
    const QString first = files.first();
    EXPECT_TRUE(timedVideoName.match(first).hasMatch()) << first.toStdString();
    const ReadBack read = readBack(QString::fromStdString(dir.file(first.toStdString())));
    EXPECT_EQ(read.count, frames);
    EXPECT_EQ(read.size, cv::Size(info->getImageWidth(), info->getImageHeight()));
    EXPECT_EQ(read.fps, info->getFps());
}

TEST(VideoWriterCreator, EachCallClosesAndDeletesThePreviousWriterFirst)
{
    TempDir dir;
    CaptureInfo info(10, 0, 32, 24);
    CounterSnapshot counts;
    {
        // Without placeholders every call names the same file, which starts anew.
        VideoWriterCreator creator(QString::fromStdString(dir.path()), "fixed.avi", mjpg);
        VideoWriterSetter setter;
        ImgOpenCV frame = frameOf({32, 24}, 90);
        VideoWriterOpenCV* writer = creator.calculate(&info);
        for (int k = 0; k < 3; ++k) {
            setter.calculate(&frame, writer);
        }
        // The old pointer dangles after this call, so it is overwritten. Three frames went to the
        // first writer and one goes to the second; the file starts anew, so 1 frame is read back,
        // not 4.
        writer = creator.calculate(&info);
        EXPECT_EQ(counts.changes().value("VideoWriterOpenCV"), 1);
        setter.calculate(&frame, writer);
        EXPECT_EQ(setter.getStatus(), 0);
    }
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
    EXPECT_EQ(filesIn(dir), QStringList{"fixed.avi"});
    EXPECT_EQ(readBack(QString::fromStdString(dir.file("fixed.avi"))).count, 1);
}

TEST(VideoWriterCreator, AMissingDirectoryIsNotMadeAndShowsAtTheFirstWrite)
{
    TempDir dir;
    const QString missing = QString::fromStdString(dir.file("missing"));
    CaptureInfo info(10, 0, 32, 24);
    VideoWriterCreator creator(missing, "video_<date>_<time>.avi", mjpg);
    VideoWriterSetter setter;
    ImgOpenCV frame = frameOf({32, 24}, 90);

    // The creator returns a writer and keeps status 0 though the writer's file could not be
    // opened.
    VideoWriterOpenCV* writer = creator.calculate(&info);
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(creator.getStatus(), 0);
    setter.calculate(&frame, writer);
    EXPECT_EQ(setter.getStatus(), 1);
    EXPECT_EQ(setter.getStatusMessage(),
              "17VideoWriterSetter: Error from VideoWriterSetter::calculate(ImgOpenCV *frame, VideoWriterOpenCV "
              "*writer):  Writer error: Cannot create file.");
    EXPECT_FALSE(QDir(missing).exists());
}

TEST(VideoWriterSetter, AFrameTheWriterRefusesAndMissingPartsGiveStatusOne)
{
    TempDir dir;
    CaptureInfo info(10, 0, 32, 24);
    const QString prefix =
        "17VideoWriterSetter: Error from VideoWriterSetter::calculate(ImgOpenCV *frame, VideoWriterOpenCV *writer):  "
        "Writer error: ";
    {
        VideoWriterCreator creator(QString::fromStdString(dir.path()), "v.avi", mjpg);
        VideoWriterOpenCV* writer = creator.calculate(&info);
        VideoWriterSetter setter;
        setter.calculate(nullptr, writer);
        EXPECT_EQ(setter.getStatusMessage(), prefix + "Frame is NULL.");
        ImgOpenCV frame = frameOf({32, 24}, 90);
        setter.calculate(&frame, nullptr);
        EXPECT_EQ(setter.getStatusMessage(), prefix + "Writer is NULL.");
        ImgOpenCV smaller = frameOf({16, 24}, 90);
        setter.calculate(&smaller, writer);
        // Only the start is compared, as the rest gives the sizes and types.
        EXPECT_TRUE(setter.getStatusMessage().startsWith(prefix + "Frame does not match the video"));

        // Later frames are still offered while the status stays.
        setter.calculate(&frame, writer);
        // The good frame is written, yet the status stays 1 from the refused one. The single frame
        // read back below shows that this one arrived and the smaller one did not.
        EXPECT_EQ(setter.getStatus(), 1);
    }
    EXPECT_EQ(readBack(QString::fromStdString(dir.file("v.avi"))).count, 1);
}

TEST(VideoWriterCreator, NoInformationGivesNullAndStatusOneAndKeepsTheWriter)
{
    TempDir dir;
    CaptureInfo info(10, 0, 32, 24);
    VideoWriterCreator creator(QString::fromStdString(dir.path()), "v.avi", mjpg);
    VideoWriterOpenCV* writer = creator.calculate(&info);
    // This call must fail without deleting the current writer: the pointer from the first call is
    // used again below.
    EXPECT_EQ(creator.calculate(nullptr), nullptr);
    EXPECT_EQ(creator.getStatusMessage(),
              "18VideoWriterCreator: Error from VideoWriterCreator::calculate(CaptureInfo *info): Capture info is "
              "NULL.");
    ImgOpenCV frame = frameOf({32, 24}, 90);
    EXPECT_TRUE(writer->writeImg(&frame));
}

TEST(VideoWriterCreator, BothUnitsAreCountedAndTheCreatorDeletesItsWriter)
{
    TempDir dir;
    CaptureInfo info(10, 0, 16, 16);
    CounterSnapshot counts;
    auto* creator = new VideoWriterCreator(QString::fromStdString(dir.path()), "c.avi", mjpg);
    auto* setter = new VideoWriterSetter;
    EXPECT_EQ(counts.changes().value("VideoWriterCreator"), 1);
    EXPECT_EQ(counts.changes().value("VideoWriterSetter"), 1);
    // No writer exists until calculate() is called.
    EXPECT_EQ(counts.changes().value("VideoWriterOpenCV"), 0);
    // The result can be dropped because the creator keeps ownership.
    creator->calculate(&info);
    EXPECT_EQ(counts.changes().value("VideoWriterOpenCV"), 1);
    delete creator;
    delete setter;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

namespace
{
// The test's working directory is dir while this lives.
class WorkingDirectory
{
public:
    // The initialiser saves the old path before the body changes it; the other way round the
    // destructor would return to the temporary folder.
    explicit WorkingDirectory(const TempDir& dir) : previous(QDir::currentPath())
    {
        EXPECT_TRUE(QDir::setCurrent(QString::fromStdString(dir.path())));
    }
    ~WorkingDirectory() { QDir::setCurrent(previous); }
    // A copy would put the old directory back when it ends, while the original is still in use.
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    QString previous;
};

struct TargetCase
{
    const char* title;
    const char* directory;
    // In pattern and expected, a leading "@" stands for the absolute path of
    // the test's working directory; expected is relative to it otherwise.
    const char* pattern;
    const char* expected;

    friend void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.title; }
};

class VideoWriterCreatorTargets : public testing::TestWithParam<TargetCase>
{
};

QString expanded(const char* text, const TempDir& dir)
{
    const QString name(text);
    // With the folder /tmp/x, "@/out/absolute.avi" becomes /tmp/x/out/absolute.avi; mid(1) drops
    // the @.
    return name.startsWith('@') ? QString::fromStdString(dir.path()) + name.mid(1) : name;
}
}

TEST_P(VideoWriterCreatorTargets, AVideoGoesWhereItsNameSays)
{
    const TargetCase& c = GetParam();
    TempDir dir;
    // Declared after dir, so it is destroyed first and the process has left the folder before
    // dir's destructor runs.
    const WorkingDirectory inDir(dir);
    // Absolute, so that reading it back cannot take it for a stream address.
    const QString expected = QFileInfo(expanded(c.expected, dir)).absoluteFilePath();
    // The creator does not make folders, so the one for the expected file is made here: out for
    // out/v.avi, and a folder really named pipe:1 in the last case.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(expected).path()));
    CaptureInfo info(10, 0, 32, 24);
    ImgOpenCV frame = frameOf({32, 24}, 90);
    {
        VideoWriterCreator creator(c.directory, expanded(c.pattern, dir), mjpg);
        VideoWriterSetter setter;
        setter.calculate(&frame, creator.calculate(&info));
        EXPECT_EQ(setter.getStatus(), 0) << setter.getStatusMessage().toStdString();
    }
    EXPECT_TRUE(QFileInfo(expected).isFile()) << expected.toStdString();
    // A frame count of 1 rules out an empty file under the right name.
    EXPECT_EQ(readBack(expected).count, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoWriterCreatorTargets,
    testing::Values(
        TargetCase{"InTheDirectory", "out", "v.avi", "out/v.avi"},
        // As the image saver, not at the root of the file system.
        TargetCase{"EmptyDirectoryMeansTheWorkingDirectory", "", "video-in-working-directory.avi",
                   "video-in-working-directory.avi"},
        TargetCase{"EmptyDirectoryAndAnAbsolutePattern", "", "@/out/absolute.avi", "@/out/absolute.avi"},
        // FFmpeg would take the name for its pipe protocol and write the
        // video to standard output.
        TargetCase{"ANameLikeAStreamAddressIsAFile", "", "pipe:1.avi", "pipe:1.avi"},
        TargetCase{"ADirectoryLikeAStreamAddressIsAFolder", "pipe:1", "v.avi", "pipe:1/v.avi"}),
    NamedByTitle());
