/*
 * Checks the capture source that reads one image file, given by its path, as three-channel colour.
 * getFrame() reads the file anew on each call into a frame the source owns, while fillFrame()
 * reads into an image of the caller. Whatever makes a file unreadable, the outcome is the same: no
 * frame, an error status and a "not found" message, with earlier pixels left as they were. The
 * status lasts until reset() but does not stop later reads. The fixtures are real files in a
 * temporary folder, written by OpenCV or byte by byte.
 */
#include "lumivex/Capture/CaptureFromFile.h"
#include "lumivex/Capture/ImageRead.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/CounterSnapshot.h"
#include "samples/HostileFiles.h"
#include "samples/TempDir.h"
#include "samples/TiffWriter.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QtGlobal>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

using PixelCompare::samePixels;

namespace
{
const QString notFoundPrefix = "15CaptureFromFile: Error from CaptureFromFile::getFrame(): File ";

// The one message expected for all failures, whether the file is absent, damaged or refused.
QString notFound(const std::string& path)
{
    return notFoundPrefix + QString::fromStdString(path) + " not found";
}

void writeBytes(const std::string& path, const std::vector<uchar>& bytes)
{
    // Binary mode keeps newline bytes as they are. The stream closes on return, so the whole file
    // is on disk before it is read.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const std::string& path, const std::string& text)
{
    writeBytes(path, std::vector<uchar>(text.begin(), text.end()));
}

// A failed encoding is recorded as a test failure, but the bytes are still returned and the test
// goes on.
std::vector<uchar> encoded(const char* extension, const cv::Mat& image)
{
    std::vector<uchar> bytes;
    EXPECT_TRUE(cv::imencode(extension, image, bytes));
    return bytes;
}

// Colours are in OpenCV's blue, green, red order, so Scalar(0, 0, 255) is red.
cv::Mat filled(int rows, int cols, cv::Scalar colour)
{
    return cv::Mat(rows, cols, CV_8UC3, colour);
}

// A JPEG whose EXIF block says "rotate 90 degrees clockwise" (orientation 6).
std::vector<uchar> jpegTurnedByExif(const cv::Mat& image)
{
    const std::vector<uchar> jpeg = encoded(".jpg", image);
    const std::vector<uchar> exif = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0,         // TIFF header
                                     1,   0,   0x12, 0x01, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0, 0, 0, 0, 0}; // one entry
    // A JPEG segment length counts its own two bytes but not the marker: 32 bytes of EXIF data
    // give 34.
    const int length = static_cast<int>(exif.size()) + 2;
    std::vector<uchar> bytes(jpeg.begin(), jpeg.begin() + 2); // start-of-image marker
    // The length is stored high byte first, here 0 and then 34.
    bytes.insert(bytes.end(), {0xFF, 0xE1, static_cast<uchar>(length >> 8), static_cast<uchar>(length & 0xFF)});
    bytes.insert(bytes.end(), exif.begin(), exif.end());
    // The first two bytes were copied above, so the EXIF segment lands between them and the rest
    // of the picture.
    bytes.insert(bytes.end(), jpeg.begin() + 2, jpeg.end());
    return bytes;
}
}

TEST(CaptureFromFile, EveryCallReadsTheFileAgainIntoTheSameFrame)
{
    TempDir dir;
    const std::string path = dir.file("first.png");
    ASSERT_TRUE(cv::imwrite(path, filled(4, 6, cv::Scalar(0, 0, 255))));
    CaptureFromFile source(QString::fromStdString(path));

    ImgOpenCV* first = source.getFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(samePixels(*first->getDataConst(), filled(4, 6, cv::Scalar(0, 0, 255))));
    // The frame is named after the file, without its folder.
    EXPECT_EQ(first->getName(), "first.png");

    // Both size and colour change, so a frame left over from the first read could not pass.
    ASSERT_TRUE(cv::imwrite(path, filled(3, 5, cv::Scalar(255, 0, 0))));
    ImgOpenCV* second = source.getFrame();
    // The same object is filled again, so whoever still holds the first pointer now sees the new
    // picture.
    EXPECT_EQ(second, first);
    EXPECT_TRUE(samePixels(*second->getDataConst(), filled(3, 5, cv::Scalar(255, 0, 0))));
    EXPECT_EQ(source.getStatus(), UnitStatusOk);
    EXPECT_EQ(source.getStatusMessage(), "");
}

TEST(CaptureFromFile, MissingFileFailsAndTheStatusOutlivesALaterSuccess)
{
    TempDir dir;
    const std::string path = dir.file("late.png");
    CaptureFromFile source(QString::fromStdString(path));

    // Taken after the source is built, so a change could come only from the failed read.
    CounterSnapshot counts;
    EXPECT_EQ(source.getFrame(), nullptr);
    EXPECT_TRUE(counts.unchanged()) << "no frame is made for a failed read: " << counts.describeChanges();
    EXPECT_EQ(source.getStatus(), UnitStatusError);
    EXPECT_EQ(source.getStatusMessage(), notFound(path));

    ASSERT_TRUE(cv::imwrite(path, filled(2, 2, cv::Scalar(1, 2, 3))));
    // An error standing from an earlier read does not block this one, and success does not clear
    // it either.
    ImgOpenCV* frame = source.getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getDataConst()->at<cv::Vec3b>(1, 1), cv::Vec3b(1, 2, 3));
    EXPECT_EQ(source.getStatus(), UnitStatusError);
    EXPECT_EQ(source.getStatusMessage(), notFound(path));
}

TEST(CaptureFromFile, FailedReadKeepsThePreviousFrame)
{
    TempDir dir;
    const std::string path = dir.file("gone.png");
    ASSERT_TRUE(cv::imwrite(path, filled(2, 3, cv::Scalar(9, 9, 9))));
    CaptureFromFile source(QString::fromStdString(path));
    ImgOpenCV* frame = source.getFrame();
    ASSERT_NE(frame, nullptr);

    ASSERT_TRUE(QDir().remove(QString::fromStdString(path)));
    EXPECT_EQ(source.getFrame(), nullptr);
    // The null result concerns this call alone; the pointer from the earlier read still leads to
    // its name and pixels.
    EXPECT_EQ(frame->getName(), "gone.png");
    EXPECT_TRUE(samePixels(*frame->getDataConst(), filled(2, 3, cv::Scalar(9, 9, 9))));
}

namespace
{
// One path that must be refused; make prepares it in the test's folder and returns it.
struct UnreadableCase
{
    const char* title;
    // Makes the file (or whatever stands at the path) inside the folder.
    std::function<std::string(const TempDir&)> make;

    friend void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.title; }
};

// Records what Qt would print on standard error, past the Logger.
class UnreadableFile : public testing::TestWithParam<UnreadableCase>
{
protected:
    void SetUp() override
    {
        // The list is static and outlives a single test, so leftovers from the previous case are
        // dropped first.
        qtMessages().clear();
        // Qt takes a plain function pointer here, which a lambda can become only without captures;
        // that is why the list is static.
        previousHandler = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& text) { qtMessages().append(text); });
    }
    // Without this, messages from later tests would still go into the list instead of to the usual
    // handler.
    void TearDown() override { qInstallMessageHandler(previousHandler); }

    static QStringList& qtMessages()
    {
        static QStringList messages;
        return messages;
    }

private:
    QtMessageHandler previousHandler = nullptr;
};

// Adapts helpers that create something at a path but return nothing, so that a case can be written
// in one line.
std::string made(const TempDir& dir, const std::string& name, const std::function<void(const std::string&)>& make)
{
    make(dir.file(name));
    return dir.file(name);
}

// Progressive coding spreads the picture over several scans, which gives the repeated-scan case a
// last scan to copy.
std::vector<uchar> progressiveJpeg()
{
    std::vector<uchar> bytes;
    EXPECT_TRUE(cv::imencode(".jpg", filled(64, 64, cv::Scalar(10, 80, 200)), bytes, {cv::IMWRITE_JPEG_PROGRESSIVE, 1}));
    return bytes;
}

std::vector<uchar> truncatedPng()
{
    std::vector<uchar> png = encoded(".png", filled(40, 40, cv::Scalar(5, 6, 7)));
    // Keeps the beginning of the file, so it still starts like a PNG, but loses the end.
    png.resize(png.size() / 2);
    return png;
}
}

// OpenCV's decoder throws on an empty buffer and on a header beyond its pixel
// limit, a FIFO blocks its reader, a device never ends, and a small file can
// declare a huge image: every such path must fail like a missing file, at
// once and without a word from Qt.
TEST_P(UnreadableFile, FailsLikeAMissingFile)
{
    TempDir dir;
    const std::string path = GetParam().make(dir);
    CaptureFromFile source(QString::fromStdString(path));

    // The reader underneath must report the failure itself, with an empty matrix instead of an
    // exception.
    EXPECT_TRUE(ImageRead().readImg(QString::fromStdString(path)).empty());
    EXPECT_EQ(source.getFrame(), nullptr);
    EXPECT_EQ(source.getStatus(), UnitStatusError);
    EXPECT_EQ(source.getStatusMessage(), notFound(path));

    // Clears the error of getFrame(), so the message checked below must come from fillFrame().
    source.reset();
    ImgOpenCV target(filled(1, 1, cv::Scalar(4, 4, 4)));
    target.setName("kept");
    EXPECT_FALSE(source.fillFrame(&target));
    EXPECT_EQ(source.getStatusMessage(), notFound(path));
    // A failed fill may touch neither the name nor the pixels of the caller's image.
    EXPECT_EQ(target.getName(), "kept");
    EXPECT_EQ(target.getDataConst()->at<cv::Vec3b>(0, 0), cv::Vec3b(4, 4, 4));
    EXPECT_TRUE(qtMessages().isEmpty()) << qtMessages().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Contents, UnreadableFile,
    testing::Values(
        UnreadableCase{"Missing", [](const TempDir& d) { return d.file("missing.png"); }},
        UnreadableCase{"ZeroBytes",
                       [](const TempDir& d) {
                           writeText(d.file("empty.png"), "");
                           return d.file("empty.png");
                       }},
        UnreadableCase{"TextNamedPng",
                       [](const TempDir& d) {
                           // The extension promises a PNG, but the content is no image at all.
                           writeText(d.file("notes.png"), "this is not a picture\n");
                           return d.file("notes.png");
                       }},
        UnreadableCase{"TruncatedPng",
                       [](const TempDir& d) {
                           writeBytes(d.file("cut.png"), truncatedPng());
                           return d.file("cut.png");
                       }},
        UnreadableCase{"TruncatedPpm",
                       [](const TempDir& d) {
                           // The header announces 4 * 4 * 3 = 48 bytes of pixels and six follow.
                           writeText(d.file("cut.ppm"), "P6\n4 4\n255\nabcdef");
                           return d.file("cut.ppm");
                       }},
        UnreadableCase{"BeyondPixelLimit",
                       [](const TempDir& d) {
                           // 1.6 billion pixels, above OpenCV's default limit of 2^30, about 1.07
                           // billion; this is the header its decoder throws on.
                           writeText(d.file("huge.ppm"), "P6\n40000 40000\n255\nabcdef");
                           return d.file("huge.ppm");
                       }},
        UnreadableCase{"Directory", [](const TempDir& d) { return d.path(); }},
        UnreadableCase{"EmptyPath", [](const TempDir&) { return std::string(); }},
        UnreadableCase{"FifoWithoutWriter", [](const TempDir& d) { return made(d, "fifo.png", HostileFiles::makeFifo); }},
        UnreadableCase{"Socket", [](const TempDir& d) { return made(d, "socket.png", HostileFiles::makeSocket); }},
        UnreadableCase{"LinkToCharacterDevice",
                       [](const TempDir& d) { return made(d, "zero.png", HostileFiles::linkToZeroDevice); }},
        UnreadableCase{"PngBeyondDecodeLimit",
                       [](const TempDir& d) {
                           // 8193 * 4096 is 33,558,528 pixels, far below OpenCV's own default
                           // limit, so the refusal has to come from the reader.
                           HostileFiles::write(d.file("large.png"), HostileFiles::blackPng(8193, 4096));
                           return d.file("large.png");
                       }},
        UnreadableCase{"JpegHeaderBeyondDecodeLimit",
                       [](const TempDir& d) {
                           // 400 million pixels declared, again under OpenCV's default limit, so
                           // the reader has to act on the header.
                           HostileFiles::write(d.file("large.jpg"), HostileFiles::jpegDeclaring(20000, 20000));
                           return d.file("large.jpg");
                       }},
        // OpenCV decodes it, in far more time a byte than the usual compressions.
        UnreadableCase{"TiffOfARareCompression",
                       [](const TempDir& d) {
                           // At 4 by 4 pixels the size cannot be the reason; the compression is.
                           HostileFiles::write(d.file("image.tiff"),
                                               TiffWriter::write(cv::Mat(4, 4, CV_8UC3, cv::Scalar(1, 2, 3)),
                                                                 {8, PHOTOMETRIC_RGB, COMPRESSION_LZMA, false, 0, 0}));
                           return d.file("image.tiff");
                       }},
        UnreadableCase{"JpegOfTooManyScans",
                       [](const TempDir& d) {
                           // The picture is only 64 by 64, so it is the number of scans that gets
                           // it refused.
                           HostileFiles::write(d.file("scans.jpg"),
                                               HostileFiles::withRepeatedLastScan(progressiveJpeg(), 17));
                           return d.file("scans.jpg");
                       }}),
    NamedByTitle());

TEST(CaptureFromFile, GreyAndFourChannelFilesComeBackAsThreeChannelColour)
{
    TempDir dir;
    const std::string greyPath = dir.file("grey.png");
    const std::string alphaPath = dir.file("alpha.png");
    ASSERT_TRUE(cv::imwrite(greyPath, cv::Mat(3, 4, CV_8UC1, cv::Scalar(77))));
    ASSERT_TRUE(cv::imwrite(alphaPath, cv::Mat(3, 4, CV_8UC4, cv::Scalar(10, 20, 30, 128))));

    CaptureFromFile grey(QString::fromStdString(greyPath));
    ImgOpenCV* greyFrame = grey.getFrame();
    ASSERT_NE(greyFrame, nullptr);
    // The single grey value is repeated in all three channels.
    EXPECT_TRUE(samePixels(*greyFrame->getDataConst(), filled(3, 4, cv::Scalar(77, 77, 77))));

    CaptureFromFile alpha(QString::fromStdString(alphaPath));
    ImgOpenCV* alphaFrame = alpha.getFrame();
    ASSERT_NE(alphaFrame, nullptr);
    // Alpha is dropped, not blended in: with 128 a blend over black would roughly halve these
    // colours.
    EXPECT_TRUE(samePixels(*alphaFrame->getDataConst(), filled(3, 4, cv::Scalar(10, 20, 30))));
}

TEST(CaptureFromFile, ExifOrientationIsNotApplied)
{
    TempDir dir;
    const std::string path = dir.file("turned.jpg");
    cv::Mat wide = filled(20, 40, cv::Scalar(0, 0, 0));
    // A white patch in the top left corner shows which way up the picture comes back.
    wide(cv::Rect(0, 0, 8, 8)).setTo(cv::Scalar(255, 255, 255));
    writeBytes(path, jpegTurnedByExif(wide));
    // cv::Size is width, then height: OpenCV's default colour decoding turns the 40 by 20 picture
    // into 20 by 40. If it did not, the checks below would prove nothing.
    ASSERT_EQ(cv::imdecode(jpegTurnedByExif(wide), cv::IMREAD_COLOR).size(), cv::Size(20, 40))
        << "the fixture must carry an orientation OpenCV would apply";

    CaptureFromFile source(QString::fromStdString(path));
    ImgOpenCV* frame = source.getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getDataConst()->size(), cv::Size(40, 20));
    // A threshold instead of exactly 255, because JPEG compression is lossy.
    EXPECT_GT(frame->getDataConst()->at<cv::Vec3b>(2, 2)[0], 200);
}

TEST(CaptureFromFile, FillFrameFillsTheCallersImageAndMakesNoFrame)
{
    TempDir dir;
    const std::string path = dir.file("fill.png");
    ASSERT_TRUE(cv::imwrite(path, filled(2, 5, cv::Scalar(3, 4, 5))));
    CaptureFromFile source(QString::fromStdString(path));
    ImgOpenCV target;

    // The target is built before the snapshot, so a hidden frame made by fillFrame() would be the
    // difference.
    CounterSnapshot counts;
    EXPECT_TRUE(source.fillFrame(&target));
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
    EXPECT_TRUE(samePixels(*target.getDataConst(), filled(2, 5, cv::Scalar(3, 4, 5))));
    EXPECT_EQ(target.getName(), "fill.png");

    ImgOpenCV* frame = source.getFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame, &target);
    // Separate pixel buffers, so reading the file again into the frame cannot alter the caller's
    // image.
    EXPECT_NE(frame->getDataConst()->data, target.getDataConst()->data);
}

TEST(CaptureFromFile, DeletingThroughTheInterfaceReleasesSourceAndFrame)
{
    TempDir dir;
    const std::string path = dir.file("owned.png");
    ASSERT_TRUE(cv::imwrite(path, filled(2, 2, cv::Scalar(1, 1, 1))));

    CounterSnapshot counts;
    iCapture* source = new CaptureFromFile(QString::fromStdString(path));
    EXPECT_EQ(counts.changes().value("CaptureFromFile"), 1);
    ASSERT_NE(source->getFrame(), nullptr);
    // The frame is counted after the first successful read, not from construction.
    EXPECT_EQ(counts.changes().value("ImgOpenCV"), 1);
    // iCapture gives no static path to Unit here, so the cast finds the other base of the same
    // object at run time.
    EXPECT_EQ(source->getUnit(), dynamic_cast<Unit*>(source));
    // Deleting through the interface has to reach the full destructor, which also frees the frame.
    delete source;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}
