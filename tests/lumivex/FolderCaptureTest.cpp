/*
 * Checks how a folder of image files is read as a sequence of frames: which entries count, in what
 * order, where reading starts and how it stops. The tests write small images whose grey level
 * encodes their place in the expected order, then compare the levels read back. A null frame means
 * either the end of the files or a failure, so the status and message must be checked to tell them
 * apart. The source fixes its file list when constructed, so files have to be written before it
 * unless a test is about later changes.
 */
#include "lumivex/Capture/CaptureFilesFromFolder.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/CounterSnapshot.h"
#include "samples/HostileFiles.h"
#include "samples/TempDir.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <fstream>
#include <set>
#include <string>
#include <vector>


namespace
{
// The number is the length of the class name that follows, as in the type names GCC and Clang
// produce; renaming the class changes both.
const QString prefix = "22CaptureFilesFromFolder: ";
const QString allLoaded = prefix + "All files has been loaded";

QString cannotOpen(const std::string& path)
{
    return prefix + "Error from CaptureFilesFromFolder::getFrame(): Cannot open " + QString::fromStdString(path);
}

QString cannotFind(const QString& absoluteFolder)
{
    return prefix + "Error from CaptureFilesFromFolder::getFrame(): Cannot find folder " + absoluteFolder;
}

// A one-pixel-high image whose grey level tells the files apart.
cv::Mat marked(int level)
{
    // Equal channels make the level readable from any one of them, and three channels match the
    // Vec3b access in readUntilStop.
    return cv::Mat(1, 3, CV_8UC3, cv::Scalar(level, level, level));
}

void writeImage(const TempDir& dir, const std::string& name, int level)
{
    // imwrite picks the format from the extension; PNG is lossless, so the exact level comes back.
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(cv::imwrite(dir.file(name), marked(level)));
}

// A folder of pictures, each marked with its position in name order. They
// are written neither in that order nor in its reverse, so that the
// directory's own order cannot pass for the sort.
struct Folder
{
    TempDir dir;
    std::vector<std::string> names;

    // Names must be passed in the order the source is expected to read them, because the level is
    // taken from the position: the first gets 10, the second 20.
    explicit Folder(std::vector<std::string> inOrder) : names(inOrder)
    {
        // Odd positions are written first, then even ones: four names go to disk in the order 1,
        // 3, 0, 2.
        for (std::size_t first : {1, 0}) {
            for (std::size_t i = first; i < names.size(); i += 2) {
                writeImage(dir, names[i], 10 * static_cast<int>(i + 1));
            }
        }
    }

    QString path() const { return QString::fromStdString(dir.path()); }
};

// Every frame read until the source stops: its level, its name and the
// object that held it.
struct Reads
{
    std::vector<int> levels;
    std::vector<std::string> names;
    // Holds addresses, so its size tells how many different frame objects were handed out.
    std::set<const ImgOpenCV*> frames;
};

Reads readUntilStop(CaptureFilesFromFolder& source)
{
    Reads reads;
    // Ends at the first null frame, whether from the end of input or an error. Level and name are
    // copied inside the loop because the source reuses the frame object for the next file.
    while (ImgOpenCV* frame = source.getFrame()) {
        reads.levels.push_back(frame->getDataConst()->at<cv::Vec3b>(0, 0)[0]);
        reads.names.push_back(frame->getName());
        reads.frames.insert(frame);
    }
    return reads;
}
}

TEST(CaptureFilesFromFolder, ReadsFilesByNameWithoutRegardToCaseThenEnds)
{
    // Without regard to case, A comes before b, although a plain byte comparison would put
    // capitals first throughout. Digits compare as characters, so img10 precedes img2.
    Folder folder({"A.png", "b.PNG", "img10.png", "img2.png"});
    // The directory and the hidden file both end in .png, yet neither may appear; the hidden one
    // would show up as level 99.
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub.png"));
    writeImage(folder.dir, ".hidden.png", 99);
    CaptureFilesFromFolder source(folder.path(), "");

    const Reads reads = readUntilStop(source);
    EXPECT_EQ(reads.names, folder.names);
    EXPECT_EQ(reads.levels, (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(reads.frames.size(), 1u) << "one frame object holds the latest file";
    // Reading past the end must be repeatable: a further call returns null again and leaves status
    // and message as they were.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(source.getStatus(), UnitStatusEndOfInput);
        EXPECT_EQ(source.getStatusMessage(), allLoaded);
        EXPECT_EQ(source.getFrame(), nullptr);
    }
}

namespace
{
struct StartCase
{
    const char* title;
    // Compared with the listed names exactly as given, without changing case or removing a path.
    QString startFile;
    std::vector<int> levels;

    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.title; }
};

class StartFile : public testing::TestWithParam<StartCase>
{
};
}

TEST_P(StartFile, ChoosesWhereReadingBegins)
{
    Folder folder({"a.png", "b.png", "c.png"});
    CaptureFilesFromFolder source(folder.path(), GetParam().startFile);
    EXPECT_EQ(readUntilStop(source).levels, GetParam().levels);
    EXPECT_EQ(source.getStatusMessage(), allLoaded);
}

// Level 20 stands for b.png, so {20, 30} means reading began there. A name that matches nothing,
// such as B.png or ./b.png, is no error: reading starts at the first file and ends normally.
INSTANTIATE_TEST_SUITE_P(
    Names, StartFile,
    testing::Values(StartCase{"EmptyStartsAtTheFirst", "", {10, 20, 30}},
                    StartCase{"SecondNameStartsThere", "b.png", {20, 30}},
                    StartCase{"LastNameStartsThere", "c.png", {30}},
                    StartCase{"CaseMustMatch", "B.png", {10, 20, 30}},
                    StartCase{"ADirectoryIsNotStripped", "./b.png", {10, 20, 30}},
                    StartCase{"UnknownNameStartsAtTheFirst", "z.png", {10, 20, 30}}),
    NamedByTitle());

TEST(CaptureFilesFromFolder, FillFrameFirstIgnoresTheStartFileAndGetFrameGoesOn)
{
    Folder folder({"a.png", "b.png", "c.png"});
    CaptureFilesFromFolder source(folder.path(), "c.png");
    ImgOpenCV target;
    // The start file is c.png, but fillFrame as the first call still delivers a.png. Both calls
    // advance the same position, so getFrame then gives b.png and does not jump to c.png.
    ASSERT_TRUE(source.fillFrame(&target));
    EXPECT_EQ(target.getName(), "a.png");
    EXPECT_TRUE(PixelCompare::samePixels(*target.getDataConst(), marked(10)));
    ImgOpenCV* next = source.getFrame();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getName(), "b.png");
}

TEST(CaptureFilesFromFolder, EmptyOrMissingFolderFailsEveryReadWithItsAbsolutePath)
{
    TempDir empty;
    // A subfolder is not a file to read, so this folder counts as empty and gets the same message
    // as a missing one.
    ASSERT_TRUE(QDir(QString::fromStdString(empty.path())).mkdir("only-a-folder"));
    const QString relative = "no-such-folder-here";
    struct
    {
        QString given;
        QString absolute;
    } folders[] = {{QString::fromStdString(empty.path()), QDir(QString::fromStdString(empty.path())).absolutePath()},
                   {relative, QDir::current().absoluteFilePath(relative)}};
    for (const auto& f : folders) {
        CaptureFilesFromFolder source(f.given, "");
        ImgOpenCV target;
        // The second round shows that the failure is lasting and that neither call alters the
        // status or the message.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(source.getFrame(), nullptr);
            EXPECT_FALSE(source.fillFrame(&target));
            EXPECT_EQ(source.getStatus(), UnitStatusError);
            EXPECT_EQ(source.getStatusMessage(), cannotFind(f.absolute));
        }
    }
}

TEST(CaptureFilesFromFolder, UnreadableFileStopsTheSourceThere)
{
    Folder folder({"a.png", "c.png"});
    // The name sorts between the two pictures. A .txt file is listed too, so it blocks the way and
    // c.png is never reached.
    std::ofstream(folder.dir.file("b.txt")) << "no picture";
    CaptureFilesFromFolder source(folder.path(), "");
    EXPECT_EQ(readUntilStop(source).levels, std::vector<int>{10});
    // Further calls do not skip the bad file; the message keeps naming b.txt.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(source.getFrame(), nullptr);
        EXPECT_EQ(source.getStatus(), UnitStatusError);
        EXPECT_EQ(source.getStatusMessage(), cannotOpen(folder.dir.file("b.txt")));
    }
}

// Listed once: a file added later is never seen, one removed later fails.
TEST(CaptureFilesFromFolder, TheListingIsTakenOnceByTheConstructor)
{
    Folder folder({"a.png", "b.png"});
    CaptureFilesFromFolder source(folder.path(), "");
    // This name sorts before a.png, so a source that listed the folder again would show it as the
    // first frame.
    writeImage(folder.dir, "0.png", 5);
    ASSERT_TRUE(QDir(folder.path()).remove("b.png"));
    ASSERT_NE(source.getFrame(), nullptr);
    // The removed file keeps its place in the list, so its turn brings an error and not an early
    // end of input.
    EXPECT_EQ(source.getFrame(), nullptr);
    EXPECT_EQ(source.getStatusMessage(), cannotOpen(folder.dir.file("b.png")));
}

// Qt lists a link to a device as a file: the reader refuses it like an
// unreadable file, without reading from the device.
TEST(CaptureFilesFromFolder, FifosAndSocketsAreNotListedAndALinkToADeviceIsRefused)
{
    Folder folder({"a.png"});
    HostileFiles::makeFifo(folder.dir.file("b.png"));
    HostileFiles::makeSocket(folder.dir.file("c.png"));
    HostileFiles::linkToZeroDevice(folder.dir.file("d.png"));
    // The requested start file is a FIFO and so is missing from the list; the source falls back to
    // the first file, a.png.
    CaptureFilesFromFolder source(folder.path(), "b.png");
    EXPECT_EQ(readUntilStop(source).levels, std::vector<int>{10}) << "b.png is no start file: it is not listed";
    // Only the link was listed after a.png, so the message names d.png and not the FIFO or the
    // socket.
    EXPECT_EQ(source.getStatusMessage(), cannotOpen(folder.dir.file("d.png")));
}

// Listed as a file, then swapped: the read must neither block nor read on.
TEST(CaptureFilesFromFolder, FileSwappedForAFifoAfterListingFailsLikeAnUnreadableOne)
{
    Folder folder({"a.png", "b.png"});
    CaptureFilesFromFolder source(folder.path(), "");
    ASSERT_TRUE(QDir(folder.path()).remove("a.png"));
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a reader
    // that blocked would hang this test instead of failing it.
    HostileFiles::makeFifo(folder.dir.file("a.png"));
    EXPECT_EQ(source.getFrame(), nullptr);
    EXPECT_EQ(source.getStatusMessage(), cannotOpen(folder.dir.file("a.png")));
}

TEST(CaptureFilesFromFolder, DeletingThroughTheInterfaceReleasesSourceAndFrame)
{
    Folder folder({"a.png"});
    // Taken before the source exists, so the counts below cover the source and the frame it holds.
    CounterSnapshot counts;
    iCapture* source = new CaptureFilesFromFolder(folder.path(), "");
    ASSERT_NE(source->getFrame(), nullptr);
    EXPECT_EQ(counts.changes(), (QMap<QString, int>{{"CaptureFilesFromFolder", 1}, {"ImgOpenCV", 1}}));
    // getUnit must give the Unit part of this same object, which the dynamic_cast finds from the
    // interface pointer.
    EXPECT_EQ(source->getUnit(), dynamic_cast<Unit*>(source));
    // The test never deletes the frame itself: the source owns it, and both counts must drop back
    // when the source goes.
    delete source;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
