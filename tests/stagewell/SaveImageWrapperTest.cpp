/*
 * Checks the step that takes an image from a Result and has a saver store it under a name built
 * from a pattern, a counter and the current time. The fixture puts the image under "Frame", runs
 * the step through WrapperBase::runStep and hands back the Result, whose status and message tell
 * how the save went. A scripted saver shows the names asked for and forces failures, while the
 * real file saver shows what reaches the disk. The counter lives in the step, so tests about
 * numbering run the same step object repeatedly.
 */
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Output/SaveImageToFile.h"
#include "lumivex/Output/iSaveImage.h"
#include "samples/TempDir.h"
#include "stagewell/Base/Result.h"
#include "stagewell/Models/SaveImageWrapper.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/RandomImage.h"
#include "support/RecordingLogSink.h"
#include "support/StepContract.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <opencv2/imgcodecs.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A saver that writes nothing: it records the names it is asked for and
// answers as scripted (true once the script is used up), setting status 1
// with `reason` on a false answer when a reason is given.
class ScriptedSaver : public UnitFrame<iSaveImage>
{
    INSTANCE_COUNTED

public:
    // The text given to the base class comes back as the prefix of this saver's messages, as in
    // "13ScriptedSaver: disk full".
    explicit ScriptedSaver(QList<bool> answers = {}, QString reason = QString())
        : UnitFrame<iSaveImage>("13ScriptedSaver"), answers(answers), reason(reason)
    {
    }

    bool saveImage(ImgOpenCV* image, QString fileName) override
    {
        // Recorded before the answer is chosen, so refused saves appear in the list as well.
        names.append(fileName);
        images.append(image);
        const bool answer = answers.isEmpty() ? true : answers.takeFirst();
        // Without a reason the status stays untouched, which lets a test see the message the step
        // makes up itself.
        if (!answer && !reason.isEmpty()) {
            setStatusMessage(1, reason);
        }
        return answer;
    }

    QStringList names;
    // Addresses only, compared to show that the step passes on the very image from the Result, not
    // a copy.
    QList<ImgOpenCV*> images;

private:
    QList<bool> answers;
    QString reason;
};

// The name building, reached without the clock.
struct NameOf : SaveImageWrapper
{
    using SaveImageWrapper::fileNameFor;
};

// A fixed moment with single-digit month, day, minute and second, so that missing zero padding
// would show: 2014_03_07 and 14-05-09-123.
const QDateTime march7(QDate(2014, 3, 7), QTime(14, 5, 9, 123));

// A directory no refused run may make.
QString untouchedDirectory()
{
    // Static, so that the saver's factory and the later check for the directory get the same path.
    static const TempDir dir;
    return QString::fromStdString(dir.file("never"));
}

// At namespace scope because publishImage stores just its address, which has to stay valid after
// that function returns.
ImgOpenCV contractImage(cv::Mat(3, 3, CV_8UC3, cv::Scalar::all(4)));

void publishImage(Result& result)
{
    // The key must match the one given to the step in the contract below.
    result.setToMap("Frame", &contractImage);
}

class SaveImageWrapperTest : public testing::Test
{
protected:
    // Runs the step once on a fresh Result holding the image under "Frame".
    Result& run(SaveImageWrapper& step)
    {
        // Each Result is allocated on its own, so a reference returned earlier stays valid when
        // the vector grows in a later run.
        results.emplace_back(std::make_unique<Result>());
        Result& result = *results.back();
        result.setToMap("Frame", &image);
        WrapperBase::runStep(&step, &result);
        return result;
    }

    ImgOpenCV image{RandomImage::uniform(6, 8, CV_8UC3, 31)};
    // The Result logs failures; the tests read them from the Result.
    const RecordingLogSink quiet;
    // Declared after the image, so the Results are destroyed before the image they point to.
    std::vector<std::unique_ptr<Result>> results;
};
}

// The contract is run with a real file saver; its last function checks that the saver's directory
// was never made.
STEP_CONTRACT_TESTS(SaveImageStepContract,
                    StepContract{"SaveImage", "SaveImageWrapper", "SaveImageWrapper", "SaveImageToFile", {"Frame"}, {},
                                 [] {
                                     return new SaveImageWrapper(new SaveImageToFile(QDir(untouchedDirectory()), {}),
                                                                 "img_<counter>.png", "Frame");
                                 },
                                 publishImage, [] { EXPECT_FALSE(QDir(untouchedDirectory()).exists()); }});

TEST_F(SaveImageWrapperTest, EachSuccessfulSaveAdvancesTheCounterInTheName)
{
    // The raw pointer is kept just to read the records while the step is in use; the test doesn't
    // delete it.
    auto* saver = new ScriptedSaver;
    SaveImageWrapper step(saver, "img_<counter-padding>.png", "Frame");
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(run(step).getStatusFlag(), 0);
    }
    // Counting starts at 0 and moves on after a successful save, with the number padded to six
    // digits.
    EXPECT_EQ(saver->names, QStringList({"img_000000.png", "img_000001.png", "img_000002.png"}));
    EXPECT_EQ(saver->images, QList<ImgOpenCV*>({&image, &image, &image}));

    // init starts the count again.
    step.init();
    // The saver's list still holds the three earlier names, so the last one is checked.
    run(step);
    EXPECT_EQ(saver->names.last(), "img_000000.png");
}

namespace
{
struct NameCase
{
    const char* title;
    const char* pattern;
    int counter;
    const char* expected;

    // GoogleTest finds this function by its name and prints the title for a parameter instead of
    // its raw bytes.
    friend void PrintTo(const NameCase& c, std::ostream* os) { *os << c.title; }
};

class SaveImageNames : public testing::TestWithParam<NameCase>
{
};
}

TEST_P(SaveImageNames, PlaceholdersBecomeTheMomentAndTheCount)
{
    const NameCase& c = GetParam();
    // Called without a step object, so neither a saver nor a Result plays a part in the name.
    EXPECT_EQ(NameOf::fileNameFor(c.pattern, c.counter, march7), c.expected);
}

// Padding sets a minimum width: 42 becomes 000042, while 1000000 keeps its seven digits. The date
// and time placeholders are accepted in the letter cases tried here, but the counter ones stay in
// the name as plain text unless written in lower case. A repeated placeholder is replaced at each
// place, and a slash in the pattern is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveImageNames,
    testing::Values(
        NameCase{"PaddedToSixDigits", "img_<counter-padding>.png", 42, "img_000042.png"},
        NameCase{"SevenDigitsAreNotCut", "<counter-padding>", 1000000, "1000000"},
        NameCase{"PlainCounter", "<counter>_<counter>.jpg", 7, "7_7.jpg"},
        NameCase{"DateInCapitalsTimeWithCapitalFirst", "<DATE>_<Time>.bmp", 0, "2014_03_07_14-05-09-123.bmp"},
        NameCase{"CounterPlaceholdersOnlyInLowerCase", "<Counter>_<COUNTER-PADDING>.png", 3,
                 "<Counter>_<COUNTER-PADDING>.png"},
        NameCase{"EveryPlaceholderTogether", "<date>/<time>_<counter>_<counter-padding>.png", 12,
                 "2014_03_07/14-05-09-123_12_000012.png"},
        NameCase{"NoPlaceholders", "fixed.png", 5, "fixed.png"}),
    NamedByTitle());

TEST_F(SaveImageWrapperTest, ARunsNameCarriesTheLocalDateAndTimeInTheirFormats)
{
    auto* saver = new ScriptedSaver;
    SaveImageWrapper step(saver, "<DATE>_<Time>.bmp", "Frame");
    run(step);
    ASSERT_EQ(saver->names.size(), 1);
    // The step reads the clock itself, so just the shape of the name can be checked; the anchors
    // rule out extra text around it.
    const QRegularExpression format("^\\d{4}_\\d{2}_\\d{2}_\\d{2}-\\d{2}-\\d{2}-\\d{3}\\.bmp$");
    EXPECT_TRUE(format.match(saver->names.first()).hasMatch()) << saver->names.first().toStdString();
}

TEST_F(SaveImageWrapperTest, AFailedSaveStopsTheRunAndTheNextSaveTakesItsNumber)
{
    auto* saver = new ScriptedSaver({true, false, true});
    SaveImageWrapper step(saver, "img_<counter>.png", "Frame");
    EXPECT_EQ(run(step).getStatusFlag(), 0);
    Result& failed = run(step);
    EXPECT_EQ(failed.getStatusFlag(), 1);
    // The saver gave no reason: the step names the file itself.
    EXPECT_EQ(failed.getStatusMsg(),
              "Error from SaveImageWrapper - Additional error info: The image was not saved as img_1.png.");
    // The first save used 0 and moved the counter to 1; the refused one left it there, so this
    // save asks for img_1.png again and no number is skipped.
    EXPECT_EQ(run(step).getStatusFlag(), 0);
    EXPECT_EQ(saver->names, QStringList({"img_0.png", "img_1.png", "img_1.png"}));
}

TEST_F(SaveImageWrapperTest, AFailedSaveCarriesTheSaversReasonWhenItGaveOne)
{
    // With a reason set by the saver, its text takes the place of the step's own sentence about
    // the file name.
    SaveImageWrapper step(new ScriptedSaver({false}, "disk full"), "img.png", "Frame");
    Result& failed = run(step);
    EXPECT_EQ(failed.getStatusFlag(), 1);
    EXPECT_EQ(failed.getStatusMsg(), "Error from SaveImageWrapper - Additional error info: 13ScriptedSaver: disk full");
}

TEST_F(SaveImageWrapperTest, WritesNumberedFilesThroughTheFileSaver)
{
    TempDir dir;
    const QString out = QString::fromStdString(dir.file("out"));
    // The "out" directory doesn't exist yet; the saver has to make it during the first run.
    SaveImageWrapper step(new SaveImageToFile(QDir(out), {}), "frame_<counter-padding>.png", "Frame");
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(run(step).getStatusFlag(), 0);
    }
    // entryList sorts by name by default, and the zero padding makes that order the same as the
    // order of saving.
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              QStringList({"frame_000000.png", "frame_000001.png", "frame_000002.png"}));
    // PNG is lossless and IMREAD_UNCHANGED avoids any conversion on reading, so the pixels can be
    // compared exactly.
    const cv::Mat written = cv::imread((out + "/frame_000002.png").toStdString(), cv::IMREAD_UNCHANGED);
    EXPECT_TRUE(PixelCompare::samePixels(written, *image.getDataConst()));
}

TEST_F(SaveImageWrapperTest, TheFileSaversRefusalsStopTheRunWithItsMessage)
{
    TempDir dir;
    const QString out = QString::fromStdString(dir.file("out"));
    // The directory is usable here, but the extension has no image writer, so the refusal comes
    // with a reason that includes the full path.
    SaveImageWrapper unknownFormat(new SaveImageToFile(QDir(out), {}), "frame.foo", "Frame");
    Result& refused = run(unknownFormat);
    EXPECT_EQ(refused.getStatusFlag(), 1);
    EXPECT_EQ(refused.getStatusMsg(), "Error from SaveImageWrapper - Additional error info: 15SaveImageToFile: Error "
                                      "from SaveImageToFile::saveImage(ImgOpenCV *image, QString fileName): " +
                                          out + "/frame.foo was not written: could not find a writer for the "
                                                "specified extension.");

    // A directory with the file's name blocks the write. The saver gives no reason in this case,
    // so the step's own sentence is expected.
    ASSERT_TRUE(QDir().mkpath(out + "/taken.png"));
    SaveImageWrapper directoryInTheWay(new SaveImageToFile(QDir(out), {}), "taken.png", "Frame");
    EXPECT_EQ(run(directoryInTheWay).getStatusMsg(),
              "Error from SaveImageWrapper - Additional error info: The image was not saved as taken.png.");
}

// Only the pattern names the file: an image named like a path elsewhere, or
// keys of the Result that look like names, change nothing.
TEST_F(SaveImageWrapperTest, NeitherTheImagesNameNorTheResultLeadTheFileOutOfTheDirectory)
{
    TempDir dir;
    const QString out = QString::fromStdString(dir.file("out"));
    SaveImageWrapper step(new SaveImageToFile(QDir(out), {}), "img_<counter>.png", "Frame");
    QString placedAt = QString::fromStdString(dir.file("elsewhere.png"));
    // Tried in turn: a path one level up, an absolute path beside "out", and the bare parent
    // directory.
    for (const std::string& name : {std::string("../escaped.png"), placedAt.toStdString(), std::string("..")}) {
        image.setName(name);
        // Built by hand instead of through run, because the misleading keys must be in the Result
        // before the step starts.
        Result result;
        result.setToMap("Frame", &image);
        result.setToMap("FileName", &placedAt);
        result.setToMap("../escaped.png", &image);
        WrapperBase::runStep(&step, &result);
        EXPECT_EQ(result.getStatusFlag(), 0) << name;
    }
    // A file written to "../escaped.png" or to elsewhere.png would land in this parent directory
    // and be listed next to "out".
    EXPECT_EQ(QDir(QString::fromStdString(dir.path())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"out"});
    // One file per loop pass, numbered from 0, shows that the saves did happen and followed the
    // pattern.
    EXPECT_EQ(QDir(out).entryList(QDir::Files), QStringList({"img_0.png", "img_1.png", "img_2.png"}));
}

namespace
{
// A regular file: no directory can be made below it.
void makePlainFile(const QString& path)
{
    // Opening for writing creates the file, and the destructor closes it, so the tests can remove
    // it afterwards.
    QFile plain(path);
    // A failed assertion here returns from this helper only; the calling test is marked as failed
    // but carries on.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
}
}

// The saver's status stays from one save to the next, so its message names
// the reason of this save only when this save set it; a failure it gave no
// reason for must not carry the text of an earlier one.
TEST_F(SaveImageWrapperTest, AFailedSaveReportsItsOwnReasonNotThatOfAnEarlierFailure)
{
    TempDir dir;
    const QString prefix = "Error from SaveImageWrapper - Additional error info: ";
    const QString noDirectory = prefix + "15SaveImageToFile: Directory to store images could not be created.";

    const QString plain = QString::fromStdString(dir.file("plain"));
    makePlainFile(plain);
    // Both runs below use this one step and saver, so the text of the first failure could still be
    // there at the second.
    SaveImageWrapper step(new SaveImageToFile(QDir(plain + "/out"), {}), "taken.png", "Frame");
    EXPECT_EQ(run(step).getStatusMsg(), noDirectory);
    // The directory can be made now, but a directory stands where the file goes.
    ASSERT_TRUE(QFile::remove(plain));
    // Turns "plain" from a file into a directory and puts a directory where the image should go,
    // so the second failure has a different cause and no reason from the saver.
    ASSERT_TRUE(QDir().mkpath(plain + "/out/taken.png"));
    EXPECT_EQ(run(step).getStatusMsg(), prefix + "The image was not saved as taken.png.");

    // A reason of its own replaces the earlier one.
    const QString other = QString::fromStdString(dir.file("other"));
    makePlainFile(other);
    SaveImageWrapper unknownFormat(new SaveImageToFile(QDir(other + "/out"), {}), "frame.foo", "Frame");
    EXPECT_EQ(run(unknownFormat).getStatusMsg(), noDirectory);
    ASSERT_TRUE(QFile::remove(other));
    // With the file gone the saver gets past making the directory and fails on the extension, so
    // the new reason must appear instead of the directory message.
    EXPECT_EQ(run(unknownFormat).getStatusMsg(),
              prefix + "15SaveImageToFile: Error from SaveImageToFile::saveImage(ImgOpenCV *image, QString "
                       "fileName): " +
                  other + "/out/frame.foo was not written: could not find a writer for the specified extension.");
}
