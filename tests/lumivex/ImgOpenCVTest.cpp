/*
 * Checks how ImgOpenCV is made from a file path and from a matrix, and which of its copies share
 * pixels. A path where nothing exists gives an empty image and one failure log entry, while
 * something that exists but can't be read as an image gives an empty image without a log entry.
 * The last two tests write through one object and read through another to show where the pixels
 * are shared and where they are separate.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/HostileFiles.h"
#include "samples/TempDir.h"
#include "samples/TiffWriter.h"
#include "support/HostilePath.h"
#include "support/LogCheck.h"
#include "support/NamedByTitle.h"
#include "support/RecordingLogSink.h"

#include <gtest/gtest.h>

#include <QString>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <fstream>
#include <string>

using HostilePath::holding;
using HostilePath::madeBy;

TEST(ImgOpenCV, MissingFileGivesEmptyImageAndOneFailureLog)
{
    RecordingLogSink log;
    ImgOpenCV image(std::string("/no/such/dir/picture.png"));

    EXPECT_EQ(image.getDataConst()->rows, 0);
    EXPECT_EQ(image.getDataConst()->cols, 0);
    EXPECT_TRUE(image.getName().empty());
    // An assertion, because first() on an empty list is not allowed.
    ASSERT_EQ(log.records().size(), 1);
    LogCheck::expectRecord(log.records().first(), LogLevel::Failure, "Data\\ImgOpenCV", "9ImgOpenCV", "ImgOpenCV",
                           35, "File: /no/such/dir/picture.png could not be found.");
}

TEST(ImgOpenCV, GreyFileIsReadAsThreeChannelColourWithoutName)
{
    TempDir dir;
    const std::string path = dir.file("grey.png");
    cv::Mat grey(4, 6, CV_8UC1, cv::Scalar(77));
    // Stops if the picture can't be written, as a failure below would then say nothing about
    // reading.
    ASSERT_TRUE(cv::imwrite(path, grey));

    RecordingLogSink log;
    ImgOpenCV image(path);
    EXPECT_EQ(image.getDataConst()->type(), CV_8UC3);
    EXPECT_EQ(image.getDataConst()->size(), cv::Size(6, 4));
    // The grey value 77 is repeated in all three channels. The pixel is at row 2, column 3, inside
    // the 4 rows and 6 columns.
    EXPECT_EQ(image.getDataConst()->at<cv::Vec3b>(2, 3), cv::Vec3b(77, 77, 77));
    EXPECT_TRUE(image.getName().empty());
    EXPECT_TRUE(log.records().isEmpty());
}

TEST(ImgOpenCV, UndecodableFileGivesEmptyImageSilently)
{
    TempDir dir;
    for (const char* content : {"", "this is not a picture"}) {
        const std::string path = dir.file("broken.png");
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the image is opened. Opening it also empties the file left by the round before.
        std::ofstream(path) << content;
        RecordingLogSink log;
        ImgOpenCV image(path);
        EXPECT_TRUE(image.getDataConst()->empty()) << "content: " << content;
        EXPECT_TRUE(log.records().isEmpty());
    }
}

// The name stops short at the NUL, and the file before it is not the one
// named.
TEST(ImgOpenCV, NameHoldingANulIsAMissingFile)
{
    TempDir dir;
    const std::string existing = dir.file("grey.png");
    ASSERT_TRUE(cv::imwrite(existing, cv::Mat(2, 2, CV_8UC1, cv::Scalar(1))));
    // The NUL is added as a counted string, because a literal holding it would be cut off there. A
    // reader that took the path as a C string would open the existing grey.png.
    const std::string path = existing + std::string(1, '\0') + "more";

    RecordingLogSink log;
    ImgOpenCV image(path);
    EXPECT_TRUE(image.getDataConst()->empty());
    ASSERT_EQ(log.records().size(), 1);
    // The logged text must hold the full path with the NUL and what follows it, not just the part
    // before.
    EXPECT_EQ(log.records().first().text, "File: " + QString::fromStdString(path) + " could not be found.");
}

namespace
{
class UnreadableImagePath : public testing::TestWithParam<HostilePath::Case>
{
};
}

// A FIFO blocked the path constructor for ever, a device was read without
// end and a small file declaring a huge image was decoded in full: whatever
// exists at the path and gives no image leaves it empty, at once and
// without a log entry.
TEST_P(UnreadableImagePath, GivesAnEmptyImageSilently)
{
    TempDir dir;
    // Whatever the case needs is created before the log sink starts, so only the reading is
    // recorded.
    const std::string path = GetParam().make(dir);

    RecordingLogSink log;
    ImgOpenCV image(path);
    EXPECT_TRUE(image.getDataConst()->empty());
    EXPECT_TRUE(image.getName().empty());
    EXPECT_TRUE(log.records().isEmpty());
}

// Files with content are built inside lambdas, so the work is done only when the case runs. The
// PNG has 8193 * 4096 = 33,558,528 pixels, just 4096 above 2 to the power of 25. The JPEG declares
// 400 million, which would take 1.2 GB at three bytes each.
INSTANTIATE_TEST_SUITE_P(
    Paths, UnreadableImagePath,
    testing::Values(
        HostilePath::Case{"FifoWithoutWriter", madeBy("fifo.png", HostileFiles::makeFifo)},
        HostilePath::Case{"Socket", madeBy("socket.png", HostileFiles::makeSocket)},
        HostilePath::Case{"CharacterDevice", [](const TempDir&) { return std::string("/dev/zero"); }},
        HostilePath::Case{"LinkToCharacterDevice", madeBy("zero.png", HostileFiles::linkToZeroDevice)},
        HostilePath::Case{"Directory", [](const TempDir& d) { return d.path(); }},
        HostilePath::Case{"PngBeyondDecodeLimit",
                          holding("large.png", [] { return HostileFiles::blackPng(8193, 4096); })},
        HostilePath::Case{"JpegHeaderBeyondDecodeLimit",
                          holding("large.jpg", [] { return HostileFiles::jpegDeclaring(20000, 20000); })},
        // A file the reader refuses, though OpenCV would decode it.
        HostilePath::Case{"TiffOfARareCompression", holding("image.tiff", [] {
                              return TiffWriter::write(cv::Mat(4, 4, CV_8UC3, cv::Scalar(1, 2, 3)),
                                                       {8, PHOTOMETRIC_RGB, COMPRESSION_LZMA, false, 0, 0});
                          })}),
    NamedByTitle());

TEST(ImgOpenCV, MatrixConstructorAndCopyDetachButObjectCopiesSharePixels)
{
    cv::Mat source(3, 3, CV_8UC1, cv::Scalar(1));
    ImgOpenCV original(source);
    // Copying a cv::Mat normally shares its pixels, so the 1 read below shows that the constructor
    // made its own copy.
    source.setTo(9);
    EXPECT_EQ(original.getDataConst()->at<uchar>(0, 0), 1);

    ImgOpenCV shared(original);
    cv::Mat* copy = original.getCopy();
    // Writes into the existing pixels. The object copy sees the 5, while the matrix from getCopy,
    // taken earlier, keeps its 1.
    original.getData()->setTo(5);
    EXPECT_EQ(shared.getDataConst()->at<uchar>(1, 1), 5);
    EXPECT_EQ(copy->at<uchar>(1, 1), 1);
    // getCopy hands over a new matrix that the caller has to delete.
    delete copy;
}

TEST(ImgOpenCV, SetImgWithOwnMatrixKeepsContentAndDetachesSharers)
{
    ImgOpenCV image(cv::Mat(2, 2, CV_8UC1, cv::Scalar(4)));
    image.setName("frame");
    ImgOpenCV sharer(image);
    // The address of the matrix object, not of its pixels: it must stay the same even though
    // setImg replaces the pixels.
    cv::Mat* address = image.getData();

    // Source and target are the same matrix here, so releasing the old content before copying it
    // would lose the picture.
    image.setImg(*image.getData());
    EXPECT_EQ(image.getData(), address);
    EXPECT_EQ(image.getDataConst(), address);
    EXPECT_EQ(image.getName(), "frame");
    // The sharer was made before setImg and still reads 4 after this write, so setImg gave the
    // image new pixels of its own and left the old ones to the sharer.
    image.getData()->setTo(8);
    EXPECT_EQ(sharer.getDataConst()->at<uchar>(0, 0), 4);
    EXPECT_EQ(image.getDataConst()->at<uchar>(0, 0), 8);
}
