#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Output/SaveImageToFile.h"
#include "samples/CounterSnapshot.h"
#include "samples/HostileFiles.h"
#include "samples/TempDir.h"
#include "support/CallWatchdog.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/PlantedTarget.h"
#include "support/RandomImage.h"
#include "support/SampleData.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <opencv2/imgcodecs.hpp>

#include <chrono>
#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace
{
const char* const refusal = "15SaveImageToFile: Error from SaveImageToFile::saveImage(ImgOpenCV *image, QString "
                            "fileName): ";

QString inDir(const TempDir& dir, const std::string& name)
{
    return QString::fromStdString(dir.file(name));
}

// The file as OpenCV reads it back, unchanged.
cv::Mat readBack(const QString& path)
{
    return cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED);
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every name in the folder, hidden ones, FIFOs and links included: a save
// leaves no file of its own behind.
QStringList everythingIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class SaveImageToFileTest : public testing::Test
{
protected:
    TempDir dir;
    ImgOpenCV image{RandomImage::uniform(9, 13, CV_8UC3, 21)};
};
}

TEST_F(SaveImageToFileTest, MakesEveryMissingLevelOfItsDirectoryAndWritesTheFile)
{
    const QString directory = inDir(dir, "one/two/three");
    SaveImageToFile saver(QDir(directory), {});
    EXPECT_FALSE(QFileInfo::exists(directory));

    EXPECT_TRUE(saver.saveImage(&image, "picture.png"));
    EXPECT_TRUE(PixelCompare::samePixels(readBack(directory + "/picture.png"), *image.getDataConst()));
    EXPECT_EQ(saver.getStatus(), 0);
    EXPECT_TRUE(saver.getStatusMessage().isEmpty());
}

TEST_F(SaveImageToFileTest, MakesItsDirectoryAgainWhenItWasRemovedBetweenCalls)
{
    const QString directory = inDir(dir, "out");
    SaveImageToFile saver(QDir(directory), {});
    ASSERT_TRUE(saver.saveImage(&image, "a.png"));
    ASSERT_TRUE(QDir(directory).removeRecursively());
    EXPECT_TRUE(saver.saveImage(&image, "b.png"));
    EXPECT_TRUE(QFileInfo::exists(directory + "/b.png"));
}

TEST_F(SaveImageToFileTest, ADirectoryBelowARegularFileCannotBeMadeAndNothingIsWritten)
{
    QFile blocker(inDir(dir, "plain"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SaveImageToFile saver(QDir(inDir(dir, "plain/below")), {});

    EXPECT_FALSE(saver.saveImage(&image, "picture.png"));
    EXPECT_EQ(saver.getStatus(), 1);
    EXPECT_EQ(saver.getStatusMessage(), "15SaveImageToFile: Directory to store images could not be created.");
    EXPECT_FALSE(QFileInfo::exists(inDir(dir, "plain/below")));

    // Each call tries again; the status stays until reset.
    EXPECT_FALSE(saver.saveImage(&image, "picture.png"));
    EXPECT_EQ(saver.getStatus(), 1);
}

TEST_F(SaveImageToFileTest, AnAbsoluteNameIsUsedAsItIsWhileTheOwnDirectoryIsStillMade)
{
    const QString own = inDir(dir, "own");
    const QString elsewhere = inDir(dir, "elsewhere.png");
    SaveImageToFile saver(QDir(own), {});
    EXPECT_TRUE(saver.saveImage(&image, elsewhere));
    EXPECT_TRUE(PixelCompare::samePixels(readBack(elsewhere), *image.getDataConst()));
    EXPECT_TRUE(QDir(own).exists());
    EXPECT_TRUE(QDir(own).isEmpty());
}

TEST_F(SaveImageToFileTest, TheSameNameTwiceOverwritesTheFirstFile)
{
    SaveImageToFile saver(QDir(inDir(dir, "out")), {});
    ImgOpenCV second(RandomImage::uniform(5, 7, CV_8UC1, 22));
    ASSERT_TRUE(saver.saveImage(&image, "same.png"));
    ASSERT_TRUE(saver.saveImage(&second, "same.png"));
    EXPECT_TRUE(PixelCompare::samePixels(readBack(inDir(dir, "out/same.png")), *second.getDataConst()));
}

TEST_F(SaveImageToFileTest, EncoderParametersReachEveryWrite)
{
    cv::Mat photo;
    ASSERT_TRUE(SampleData::loadColour("baboon.jpg", photo));
    ImgOpenCV baboon(photo);
    SaveImageToFile defaults(QDir(inDir(dir, "out")), {});
    SaveImageToFile quality50(QDir(inDir(dir, "out")), {cv::IMWRITE_JPEG_QUALITY, 50});
    ASSERT_TRUE(defaults.saveImage(&baboon, "default.jpg"));
    ASSERT_TRUE(quality50.saveImage(&baboon, "q50.jpg"));

    // The same bytes as OpenCV's own encoding at that quality.
    std::vector<uchar> expected;
    ASSERT_TRUE(cv::imencode(".jpg", photo, expected, {cv::IMWRITE_JPEG_QUALITY, 50}));
    QFile written(inDir(dir, "out/q50.jpg"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_EQ(bytes, QByteArray(reinterpret_cast<const char*>(expected.data()), static_cast<int>(expected.size())));
    EXPECT_LT(QFileInfo(inDir(dir, "out/q50.jpg")).size(), QFileInfo(inDir(dir, "out/default.jpg")).size());
}

namespace
{
struct Refusal
{
    const char* title;
    // NULL image when false.
    bool withImage;
    cv::Mat pixels;
    const char* fileName;
    // After the directory's path and "/" + fileName when the file is named.
    const char* detail;
    bool namesThePath;

    friend void PrintTo(const Refusal& r, std::ostream* os) { *os << r.title; }
};

class SaveImageToFileRefusals : public testing::TestWithParam<Refusal>
{
};
}

// OpenCV throws on all of these; the saver answers false with status 1.
TEST_P(SaveImageToFileRefusals, GiveFalseAndStatusOneWithTheReason)
{
    const Refusal& r = GetParam();
    TempDir dir;
    const QString directory = inDir(dir, "out");
    SaveImageToFile saver(QDir(directory), {});
    ImgOpenCV image(r.pixels);

    EXPECT_FALSE(saver.saveImage(r.withImage ? &image : nullptr, r.fileName));
    EXPECT_EQ(saver.getStatus(), 1);
    const QString path = r.namesThePath ? directory + "/" + r.fileName + " was not written: " : QString();
    EXPECT_EQ(saver.getStatusMessage(), refusal + path + r.detail);
    EXPECT_TRUE(QDir(directory).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveImageToFileRefusals,
    testing::Values(
        Refusal{"UnknownExtension", true, cv::Mat(4, 4, CV_8UC3, cv::Scalar::all(5)), "picture.foo",
                "could not find a writer for the specified extension.", true},
        Refusal{"NoExtension", true, cv::Mat(4, 4, CV_8UC3, cv::Scalar::all(5)), "picture",
                "could not find a writer for the specified extension.", true},
        Refusal{"FiveChannelsForAJpeg", true, cv::Mat::zeros(4, 4, CV_8UC(5)), "picture.jpg",
                "image.channels() == 1 || image.channels() == 3 || image.channels() == 4.", true},
        Refusal{"EmptyImage", true, cv::Mat(), "picture.png", "image is empty.", false},
        Refusal{"NullImage", false, cv::Mat(), "picture.png", "image is NULL.", false}),
    NamedByTitle());

TEST_F(SaveImageToFileTest, AnEncoderThatWritesNoFileGivesFalseWithoutAStatus)
{
    // A directory where the file should go: the encoder cannot open it.
    ASSERT_TRUE(QDir().mkpath(inDir(dir, "out/taken.png")));
    SaveImageToFile saver(QDir(inDir(dir, "out")), {});
    EXPECT_FALSE(saver.saveImage(&image, "taken.png"));
    EXPECT_EQ(saver.getStatus(), 0);
    EXPECT_TRUE(saver.getStatusMessage().isEmpty());
}

TEST_F(SaveImageToFileTest, AWriteAfterARefusalSucceedsWhileTheStatusStays)
{
    SaveImageToFile saver(QDir(inDir(dir, "out")), {});
    ASSERT_FALSE(saver.saveImage(&image, "picture.foo"));
    EXPECT_TRUE(saver.saveImage(&image, "picture.png"));
    EXPECT_EQ(saver.getStatus(), 1);
    saver.reset();
    EXPECT_TRUE(saver.saveImage(&image, "picture.png"));
    EXPECT_EQ(saver.getStatus(), 0);
}

TEST(SaveImageToFile, IsCountedAndTouchesNoFileWhenMade)
{
    TempDir dir;
    CounterSnapshot counts;
    SaveImageToFile* saver = new SaveImageToFile(QDir(inDir(dir, "later")), {});
    EXPECT_EQ(counts.changes().value("SaveImageToFile"), 1);
    EXPECT_FALSE(QFileInfo::exists(inDir(dir, "later")));
    iSaveImage* asInterface = saver;
    EXPECT_EQ(asInterface->getUnit(), static_cast<Unit*>(saver));
    delete asInterface;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

namespace
{
class SaveImageToFilePlantedTargets : public testing::TestWithParam<PlantedTarget>
{
};
}

// The image goes into a new file that takes the name: the planted thing is
// replaced, never opened, and what it pointed at stays as it was.
TEST_P(SaveImageToFilePlantedTargets, AreReplacedByTheWholeImageAndNeverWrittenThrough)
{
    const PlantedTarget& p = GetParam();
    TempDir dir;
    const QString out = inDir(dir, "out");
    ASSERT_TRUE(QDir().mkpath(out));
    const QString target = out + "/picture.png";
    const std::string elsewhere = dir.file("elsewhere.txt");
    p.plantAt(target.toStdString(), elsewhere);
    SaveImageToFile saver(QDir(out), {});
    ImgOpenCV image(RandomImage::uniform(9, 13, CV_8UC3, 21));
    {
        const CallWatchdog watchdog(std::string("saveImage over ") + p.title, std::chrono::seconds(20));
        EXPECT_TRUE(saver.saveImage(&image, "picture.png"));
    }

    struct stat written;
    ASSERT_EQ(::lstat(target.toUtf8().constData(), &written), 0);
    EXPECT_TRUE(S_ISREG(written.st_mode));
    EXPECT_EQ(written.st_nlink, 1u);
    EXPECT_TRUE(PixelCompare::samePixels(readBack(target), *image.getDataConst()));
    p.expectElsewhereUntouched(elsewhere);
    EXPECT_EQ(everythingIn(out), QStringList{"picture.png"});
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveImageToFilePlantedTargets,
                         testing::Values(PlantedTargets::fifoWithoutReader, PlantedTargets::symbolicLinkToAFile,
                                         PlantedTargets::symbolicLinkToAFreeName, PlantedTargets::hardLinkToAFile),
                         NamedByTitle());

namespace
{
// Files of this process grow no larger than bytes while it lives: a write
// past it fails (with EFBIG, as SIGXFSZ is ignored meanwhile), as a write to
// a full disk does.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes) : previousHandler(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous{};
    void (*previousHandler)(int);
};

// What stood at a name: a regular file's bytes, or a mark for a directory.
QByteArray whatIsAt(const QString& path)
{
    return QFileInfo(path).isDir() ? QByteArray("<directory>") : bytesOf(path);
}

struct FailedSave
{
    const char* title;
    const char* fileName;
    cv::Mat pixels;
    // A directory in place of the old file when true.
    bool directoryAtTheName;
    // No limit when 0.
    rlim_t fileSizeLimit;

    friend void PrintTo(const FailedSave& f, std::ostream* os) { *os << f.title; }
};

class SaveImageToFileFailedSaves : public testing::TestWithParam<FailedSave>
{
};
}

// Whether the write stops halfway (as on a full disk), the encoder gives up
// or the rename cannot take the name: the old file stays whole under its
// name, no file of the saver's is left, and no status is set.
TEST_P(SaveImageToFileFailedSaves, LeaveWhatStoodAtTheNameAndNothingElse)
{
    const FailedSave& f = GetParam();
    TempDir dir;
    const QString out = inDir(dir, "out");
    const QString target = out + "/" + f.fileName;
    ASSERT_TRUE(QDir().mkpath(f.directoryAtTheName ? target : out));
    if (!f.directoryAtTheName) {
        HostileFiles::write(target.toStdString(), {'o', 'l', 'd'});
    }
    const QByteArray before = whatIsAt(target);
    SaveImageToFile saver(QDir(out), {});
    ImgOpenCV image(f.pixels);
    {
        std::unique_ptr<FileSizeLimit> limit;
        if (f.fileSizeLimit > 0) {
            limit = std::make_unique<FileSizeLimit>(f.fileSizeLimit);
        }
        EXPECT_FALSE(saver.saveImage(&image, f.fileName));
    }
    EXPECT_EQ(saver.getStatus(), 0);
    EXPECT_EQ(whatIsAt(target), before);
    EXPECT_EQ(everythingIn(out), QStringList{f.fileName});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveImageToFileFailedSaves,
    testing::Values(
        // Noise does not compress: its PNG is about 48 KiB, the limit lets 16 through.
        FailedSave{"StoppedHalfwayByAFileSizeLimit", "picture.png", RandomImage::uniform(128, 128, CV_8UC3, 23),
                   false, 16384},
        FailedSave{"RefusedByTheEncoder", "picture.pgm", RandomImage::uniform(8, 8, CV_8UC3, 24), false, 0},
        FailedSave{"ADirectoryAtTheName", "picture.png", RandomImage::uniform(8, 8, CV_8UC3, 25), true, 0}),
    NamedByTitle());

// Hosts and other programs read the files: no private mode of a temporary file.
TEST_F(SaveImageToFileTest, ASavedFileHasTheModeAPlainCreateGives)
{
    const mode_t previous = ::umask(027);
    SaveImageToFile saver(QDir(inDir(dir, "out")), {});
    const bool saved = saver.saveImage(&image, "picture.png");
    ::umask(previous);
    ASSERT_TRUE(saved);
    struct stat written;
    ASSERT_EQ(::stat(inDir(dir, "out/picture.png").toUtf8().constData(), &written), 0);
    EXPECT_EQ(written.st_mode & 07777, 0640u);
}
