// Recognize on bad input of every kind, as image 1 beside a good image 2
// and as image 2 beside a good image 1: the record holds what the analysis
// defines for it (the flag -1 alone, or a status code), nothing crashes or
// hangs (a watchdog ends the program when a call takes too long), and every
// InstanceCounter count is back after each call. The good image is the
// layered sample; inputs that decode to the same pixels give its record.
#include "carvanta/Recognize.h"

#include "samples/CounterSnapshot.h"
#include "samples/HostileFiles.h"
#include "samples/LayeredImageMaker.h"
#include "samples/OverlayImageMaker.h"
#include "samples/RasterFiles.h"
#include "samples/TempDir.h"
#include "samples/TiffWriter.h"
#include "support/CallWatchdog.h"
#include "support/CountedRecognize.h"
#include "support/Utf16Path.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using Utf16Path::codeUnits;
using Utf16Path::utf16;

namespace
{
// What the host put into its record before the call.
const unsigned char hostByte = 0x5A;

// Hands over hostByte, the byte from which failedRecord builds its expectation. Both have to use
// the same one, or untouched fields would look changed.
RecognizeResult recognize(const unsigned short* path1, const unsigned short* path2)
{
    return CountedRecognize::call(path1, path2, hostByte);
}

// The UTF-16 strings are temporaries that live until the end of the full expression, and so
// through the call. Pointers to their code units must not be kept any longer.
RecognizeResult recognizeFiles(const std::string& path1, const std::string& path2)
{
    return recognize(codeUnits(utf16(path1)), codeUnits(utf16(path2)));
}

// Far above a call under the sanitizers; a call that blocks or decodes
// gigapixels takes longer.
const std::chrono::seconds callTimeOut(20);

RecognizeResult recognizeInTime(const std::string& path1, const std::string& path2)
{
    // The watchdog needs a name: an unnamed temporary would be destroyed at the end of this line,
    // before the call starts. As a local it lasts until Recognize has returned.
    const CallWatchdog watchdog("Recognize(" + path1 + ", " + path2 + ")", callTimeOut);
    return recognizeFiles(path1, path2);
}

// The record field by field, by the names of the header.
void expectSameRecord(const RecognizeResult& actual, const RecognizeResult& expected)
{
    const char* const pointNames[] = {"skin", "fat", "meat"};
    EXPECT_EQ(actual.flag, expected.flag) << "flag";
    for (int image = 0; image < 2; ++image) {
        const std::string which = "image " + std::to_string(image + 1) + " ";
        for (int point = 0; point < 3; ++point) {
            const RecognizeResultPoint& a = actual.points[image][point];
            const RecognizeResultPoint& e = expected.points[image][point];
            const std::string name = which + pointNames[point];
            // Coordinates are compared by their bytes, not with ==. A failed record holds host
            // bytes here, and equal bytes pass whatever number they form, while 0.0 against -0.0
            // counts as a difference.
            EXPECT_EQ(std::memcmp(&a.x, &e.x, sizeof a.x), 0) << name << " x: " << a.x << ", expected " << e.x;
            EXPECT_EQ(std::memcmp(&a.y, &e.y, sizeof a.y), 0) << name << " y: " << a.y << ", expected " << e.y;
            EXPECT_EQ(a.confidence, e.confidence) << name << " confidence";
        }
        EXPECT_EQ(actual.id[image], expected.id[image]) << which << "identifier";
        EXPECT_EQ(actual.weight[image], expected.weight[image]) << which << "weight";
        EXPECT_EQ(actual.statusCode[image], expected.statusCode[image]) << which << "status code";
    }
}

// A failed analysis writes the flag -1 and leaves the other bytes.
RecognizeResult failedRecord()
{
    // Starting from the record as the host filled it makes a stray write visible: a failed call
    // that also set, say, a weight would differ from this in that field. The comparison goes by
    // fields, so padding bytes are not checked.
    RecognizeResult record = CountedRecognize::hostRecord(hostByte);
    record.flag = -1;
    return record;
}

// The good record with one image rejected: no points, the identifier and
// weight as given.
RecognizeResult withRejected(RecognizeResult record, int image, int status, int id, int weight)
{
    // The record came in by value, so the caller's good record stays as it was. Only the entries
    // of the given image change; the flag and the other image keep their good values, which tests
    // that a rejected image doesn't disturb its neighbour.
    for (RecognizeResultPoint& point : record.points[image]) {
        point = RecognizeResultPoint{-1.0, -1.0, -1};
    }
    record.statusCode[image] = status;
    record.id[image] = id;
    record.weight[image] = weight;
    return record;
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps the bytes as they are, without any translation of line ends.
    std::ofstream file(path, std::ios::binary);
    file << bytes;
    // A failed ASSERT leaves only this helper. The test goes on afterwards, but is marked as
    // failed.
    ASSERT_TRUE(file.good()) << path;
}

void writePng(const std::string& path, const cv::Mat& image)
{
    ASSERT_TRUE(cv::imwrite(path, image)) << path;
}

std::string pngBytes(const cv::Mat& image)
{
    std::vector<uchar> buffer;
    // The ASSERT macros return without a value, so they can't be used in a function that returns
    // something; EXPECT_TRUE records the failure and goes on.
    EXPECT_TRUE(cv::imencode(".png", image, buffer));
    return std::string(buffer.begin(), buffer.end());
}

// Lossless above quality 100.
HostileFiles::Bytes webpBytes(const cv::Mat& image, int quality)
{
    std::vector<uchar> buffer;
    EXPECT_TRUE(cv::imencode(".webp", image, buffer, {cv::IMWRITE_WEBP_QUALITY, quality}));
    return HostileFiles::Bytes(buffer.begin(), buffer.end());
}

cv::Mat goodImage()
{
    // Drawn anew on each call with the default settings. The Good cases rely on getting the same
    // pixels every time, because their record is compared with that of the good pair.
    return LayeredImageMaker().image();
}

// Selects the record a case is compared with: failedRecord, withRejected or the unchanged good
// record.
enum class Outcome
{
    Failed,   // the flag -1 alone
    Rejected, // the flag 1, the image rejected with the case's status
    Good      // the same record as the good pair
};

// One row of the input tables. The last three members are read for Rejected only; the other rows
// put zeros there, which take no part in the comparison.
struct BadInput
{
    const char* title;
    // Writes the bad file; returns its path.
    std::function<std::string(const TempDir&)> write;
    Outcome outcome;
    int status; // for Rejected
    int id;
    int weight;
};

// Holds a copy of the row, so the same bad input can stand in two cases that differ only in
// position.
struct RobustnessCase
{
    BadInput input;
    int position; // 0: image 1, 1: image 2

    // GoogleTest finds this function by argument-dependent lookup and prints its text for the
    // parameter, instead of the raw bytes of the struct.
    friend void PrintTo(const RobustnessCase& c, std::ostream* os)
    {
        *os << c.input.title << (c.position == 0 ? " as image 1" : " as image 2");
    }
};

// Returns the path of what the callback created, so that a table row can be a single expression.
// The callback gets the full path and needn't write a regular file: it may as well make a FIFO, a
// socket or a link.
std::string written(const TempDir& dir, const std::string& name, const std::function<void(const std::string&)>& write)
{
    const std::string path = dir.file(name);
    write(path);
    return path;
}

// The good image as a PNG with text chunks that unpack to gigabytes.
std::string withCompressedText(const TempDir& dir, const std::string& name, bool afterImageData)
{
    return written(dir, name, [afterImageData](const std::string& path) {
        // The PNG is encoded in memory first, since the text chunks are inserted into finished PNG
        // bytes, before or after the image data.
        const std::string png = pngBytes(goodImage());
        HostileFiles::write(path,
                            HostileFiles::withCompressedText(HostileFiles::Bytes(png.begin(), png.end()), afterImageData));
    });
}

// The good image in another format, by OpenCV's encoder.
std::string encodedGood(const TempDir& dir, const std::string& name, const cv::Mat& image)
{
    // The encoder follows from the extension in the name, so "good.pam" becomes a PAM file.
    // Capturing by reference is enough, because the callback has run before this function returns.
    return written(dir, name, [&](const std::string& path) { ASSERT_TRUE(cv::imwrite(path, image)) << path; });
}

cv::Mat goodImageIn(int type)
{
    cv::Mat converted;
    // Changes the sample type without scaling: a grey value of 200 becomes 200.0, not 0.78.
    goodImage().convertTo(converted, type);
    return converted;
}

// The good image's samples (0 to 255) in OpenEXR halves, which hold them exactly.
std::string goodExr(const TempDir& dir)
{
    return written(dir, "good.exr", [](const std::string& path) {
        RasterFiles::ExrLayout layout;
        layout.width = goodImage().cols;
        layout.height = goodImage().rows;
        layout.channels = {"Y"};
        // A half has 11 significant bits, so whole numbers up to 2048 fit without rounding.
        layout.half = true;
        HostileFiles::write(path, RasterFiles::exrOfImage(layout, goodImageIn(CV_32F)));
    });
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. The rows hold callbacks, and building the table writes no file.
const std::vector<BadInput>& rasterInputs()
{
    static const std::vector<BadInput> inputs = {
        {"Sun raster", [](const TempDir& d) { return encodedGood(d, "good.ras", goodImage()); }, Outcome::Good, 0, 0,
         0},
        {"PAM", [](const TempDir& d) { return encodedGood(d, "good.pam", goodImage()); }, Outcome::Good, 0, 0, 0},
        {"PFM of floats", [](const TempDir& d) { return encodedGood(d, "good.pfm", goodImageIn(CV_32F)); },
         Outcome::Good, 0, 0, 0},
        {"OpenEXR of halves", goodExr, Outcome::Good, 0, 0, 0},
        {"PFM declaring 20000 x 20000",
         [](const TempDir& d) {
             return written(d, "huge.pfm", [](const std::string& p) {
                 // There is a header but no pixels. It announces 400 million pixels, about twelve
                 // times the default limit of 8192 x 4096, so the call has to give up before it
                 // makes room for them.
                 HostileFiles::write(p, RasterFiles::pfmHeader(20000, 20000, true));
             });
         },
         Outcome::Failed, 0, 0, 0},
        {"OpenEXR declaring 20000 x 20000",
         [](const TempDir& d) {
             return written(d, "huge.exr", [](const std::string& p) {
                 RasterFiles::ExrLayout layout;
                 layout.width = 20000;
                 layout.height = 20000;
                 // The same size in a format that has a reader and a header of its own, again
                 // without pixel data.
                 HostileFiles::write(p, RasterFiles::exrHeaderOnly(layout));
             });
         },
         Outcome::Failed, 0, 0, 0},
        // OpenCV's decoder would keep the file open.
        {"HDR cut short",
         [](const TempDir& d) {
             return written(d, "cut.hdr", [](const std::string& p) {
                 std::vector<uchar> hdr;
                 // Dividing by 255 brings the samples into the range 0 to 1. The file is encoded
                 // completely and cut afterwards, so its header is intact and the data ends in the
                 // middle of the image.
                 EXPECT_TRUE(cv::imencode(".hdr", goodImageIn(CV_32F) / 255, hdr));
                 hdr.resize(hdr.size() / 2);
                 HostileFiles::write(p, HostileFiles::Bytes(hdr.begin(), hdr.end()));
             });
         },
         Outcome::Failed, 0, 0, 0}};
    return inputs;
}

// The rows run from broken files to valid ones that the analysis rejects, and on to files that
// demand far more than their size suggests. The Good rows matter as much as the others: a guard
// that is too strict would turn them into failures.
const std::vector<BadInput>& badInputs()
{
    static const std::vector<BadInput> inputs = {
        {"missing file", [](const TempDir& d) { return d.file("missing.png"); }, Outcome::Failed, 0, 0, 0},
        {"empty file",
         [](const TempDir& d) { return written(d, "empty.png", [](const std::string& p) { writeBytes(p, ""); }); },
         Outcome::Failed, 0, 0, 0},
        {"truncated PNG",
         [](const TempDir& d) {
             return written(d, "truncated.png", [](const std::string& p) {
                 // The first half keeps the signature and the header, so the file passes for a PNG
                 // and only runs out of data while the image is decoded.
                 const std::string bytes = pngBytes(goodImage());
                 writeBytes(p, bytes.substr(0, bytes.size() / 2));
             });
         },
         Outcome::Failed, 0, 0, 0},
        {"PNG signature alone",
         [](const TempDir& d) {
             // A PNG signature is 8 bytes long; not even the header chunk follows it.
             return written(d, "signature.png",
                            [](const std::string& p) { writeBytes(p, pngBytes(goodImage()).substr(0, 8)); });
         },
         Outcome::Failed, 0, 0, 0},
        {"text file named .png",
         [](const TempDir& d) {
             return written(d, "text.png", [](const std::string& p) { writeBytes(p, "not an image\n"); });
         },
         Outcome::Failed, 0, 0, 0},
        {"directory named .png",
         [](const TempDir& d) {
             const std::string path = d.file("folder.png");
             // Made directly, not through written, whose callbacks return nothing; this lambda
             // returns the path itself.
             EXPECT_TRUE(QDir().mkdir(QString::fromStdString(path)));
             return path;
         },
         Outcome::Failed, 0, 0, 0},
        {"1 x 1 image",
         [](const TempDir& d) {
             // A single pixel decodes without trouble, so the flag is 1. The image is then turned
             // down for its size with -1, the value of StatusWrongSize.
             return written(d, "tiny.png",
                            [](const std::string& p) { writePng(p, cv::Mat(1, 1, CV_8UC1, cv::Scalar(255))); });
         },
         Outcome::Rejected, -1, -1, -1},
        {"much larger than 800 x 600",
         [](const TempDir& d) {
             // 4000 x 3000 makes 12 million pixels, which is below the default limit of
             // 33,554,432. The file is therefore decoded and rejected by its size, where a larger
             // one would fail altogether.
             return written(d, "large.png",
                            [](const std::string& p) { writePng(p, OverlayImageMaker().size(4000, 3000).image()); });
         },
         Outcome::Rejected, -1, -1, -1},
        // Without an overlay the label is not read, nor the identifier and weight.
        {"plain grey 800 x 600",
         [](const TempDir& d) {
             // The size is right, so the analysis gets past that check and ends with -2, the value
             // of StatusLabelMismatch.
             return written(d, "grey.png",
                            [](const std::string& p) { writePng(p, cv::Mat(600, 800, CV_8UC1, cv::Scalar(128))); });
         },
         Outcome::Rejected, -2, -1, -1},
        // The reader decodes every file as 8-bit colour.
        {"16-bit PNG",
         [](const TempDir& d) {
             return written(d, "deep.png", [](const std::string& p) {
                 cv::Mat deep;
                 // The factor 257 spreads 8 bits over the full 16: 255 becomes 65535, and 200
                 // becomes 51400, whose high byte is 200 again. Reduced to 8 bits, the file gives
                 // back the pixels of the good image.
                 goodImage().convertTo(deep, CV_16UC1, 257);
                 writePng(p, deep);
             });
         },
         Outcome::Good, 0, 0, 0},
        {"four-channel PNG",
         [](const TempDir& d) {
             return written(d, "alpha.png", [](const std::string& p) {
                 cv::Mat withAlpha;
                 // Repeats the grey value in three colour channels and adds an opaque alpha, so
                 // leaving out the alpha restores the same grey.
                 cv::cvtColor(goodImage(), withAlpha, cv::COLOR_GRAY2BGRA);
                 writePng(p, withAlpha);
             });
         },
         Outcome::Good, 0, 0, 0},
        // Only regular files are read, and nothing that waits or never ends.
        {"FIFO without writer", [](const TempDir& d) { return written(d, "fifo.png", HostileFiles::makeFifo); },
         Outcome::Failed, 0, 0, 0},
        {"socket", [](const TempDir& d) { return written(d, "socket.png", HostileFiles::makeSocket); }, Outcome::Failed,
         0, 0, 0},
        {"character device", [](const TempDir& d) { return written(d, "zero.png", HostileFiles::linkToZeroDevice); },
         Outcome::Failed, 0, 0, 0},
        // Small files that ask for gigabytes: refused by their headers.
        {"PNG of 20000 x 20000",
         [](const TempDir& d) {
             return written(d, "huge.png", [](const std::string& p) {
                 // As 8-bit colour the 400 million pixels would take 1.2 GB.
                 HostileFiles::write(p, HostileFiles::blackPng(20000, 20000));
             });
         },
         Outcome::Failed, 0, 0, 0},
        {"JPEG declaring 20000 x 20000",
         [](const TempDir& d) {
             return written(d, "huge.jpg", [](const std::string& p) {
                 HostileFiles::write(p, HostileFiles::jpegDeclaring(20000, 20000));
             });
         },
         Outcome::Failed, 0, 0, 0},
        // Each scan runs over the whole image.
        {"JPEG of 20000 scans",
         [](const TempDir& d) {
             return written(d, "scans.jpg", [](const std::string& p) {
                 std::vector<uchar> progressive;
                 // A progressive JPEG spreads the image over several scans, which is what allows
                 // the helper to append its last scan again and again. The picture's dimensions
                 // stay harmless, so a limit on pixels alone wouldn't stop this file.
                 EXPECT_TRUE(cv::imencode(".jpg", goodImage(), progressive, {cv::IMWRITE_JPEG_PROGRESSIVE, 1}));
                 HostileFiles::write(p, HostileFiles::withRepeatedLastScan(
                                            HostileFiles::Bytes(progressive.begin(), progressive.end()), 20000));
             });
         },
         Outcome::Failed, 0, 0, 0},
        // Contents a PNG decoder must not unpack: the image is read as ever.
        {"PNG of 1000 compressed text chunks before the image data",
         [](const TempDir& d) { return withCompressedText(d, "text-first.png", false); }, Outcome::Good, 0, 0, 0},
        {"PNG of 1000 compressed text chunks after the image data",
         [](const TempDir& d) { return withCompressedText(d, "text-last.png", true); }, Outcome::Good, 0, 0, 0},
        {"PNG whose image data goes on for 4 GiB past its last row",
         [](const TempDir& d) {
             return written(d, "surplus.png", [](const std::string& p) {
                 // The surplus is given in MiB: 4096 of them are the 4 GiB of the title. The rows
                 // come first and are complete, so a reader that stops after the last one has the
                 // whole image.
                 HostileFiles::write(p, HostileFiles::greyPngWithSurplusData(goodImage(), 4096));
             });
         },
         Outcome::Good, 0, 0, 0},
        // TIFF and WebP files that ask for much, and a TIFF strip whose
        // packed data goes on: the image is read as ever.
        {"TIFF declaring 20000 x 20000",
         [](const TempDir& d) {
             return written(d, "huge.tif", [](const std::string& p) {
                 HostileFiles::write(p, HostileFiles::tiffDeclaring(20000, 20000));
             });
         },
         Outcome::Failed, 0, 0, 0},
        {"uncompressed 16-bit RGBA TIFF of 8193 x 4096, sparse",
         [](const TempDir& d) {
             // One column over the default limit: 8193 x 4096 is 33,558,528 pixels against
             // 33,554,432. At 8 bytes a pixel the samples come to about 268 MB, which a sparse
             // file needn't occupy on disk.
             return written(d, "sparse.tif",
                            [](const std::string& p) { HostileFiles::writeSparseTiff(p, 8193, 4096); });
         },
         Outcome::Failed, 0, 0, 0},
        {"TIFF of the image with 4000 tags of the same 1 MiB",
         [](const TempDir& d) {
             return written(d, "tags.tif", [](const std::string& p) {
                 const HostileFiles::Bytes tiff =
                     TiffWriter::write(goodImage(), {8, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, false, 0, 16});
                 // The tags share a single block of 1 << 20 bytes, so the file stays small, yet
                 // loading the data of each tag would add up to 4000 MiB. The image itself is the
                 // good one; the tags are what makes the call fail.
                 HostileFiles::write(p, HostileFiles::tiffWithSharedTagData(tiff, 4000, 1 << 20));
             });
         },
         Outcome::Failed, 0, 0, 0},
        {"TIFF whose strip inflates to 4 GiB past its size",
         [](const TempDir& d) {
             return written(d, "surplus.tif", [](const std::string& p) {
                 // As with the PNG above, 4096 MiB follow the rows that the image needs.
                 HostileFiles::write(p, HostileFiles::greyTiffWithSurplusData(goodImage(), 4096));
             });
         },
         Outcome::Good, 0, 0, 0},
        {"lossless WebP declaring 16384 x 16384",
         [](const TempDir& d) {
             return written(d, "huge.webp", [](const std::string& p) {
                 // Quality 101 selects the lossless format, whose header the helper changes. That
                 // header has 14 bits for each side, so 16384 is the largest it can declare; the
                 // area is eight times the default limit.
                 HostileFiles::write(p, HostileFiles::losslessWebpDeclaring(webpBytes(goodImage(), 101), 16384, 16384));
             });
         },
         Outcome::Failed, 0, 0, 0},
        {"animated WebP",
         [](const TempDir& d) {
             return written(d, "animated.webp", [](const std::string& p) {
                 // The frame is the good image, so it is the animation that leads to the failure,
                 // not the pixels.
                 HostileFiles::write(p, HostileFiles::animatedWebp(webpBytes(goodImage(), 101)));
             });
         },
         Outcome::Failed, 0, 0, 0},
        {"WebP of a million chunks before its image",
         [](const TempDir& d) {
             return written(d, "chunks.webp", [](const std::string& p) {
                 // The real image comes last, so a reader must walk over a million chunks to reach
                 // it, or give up as expected here.
                 HostileFiles::write(p, HostileFiles::webpWithChunks(webpBytes(goodImage(), 101), 1000000));
             });
         },
         Outcome::Failed, 0, 0, 0},
        {"non-ASCII file name",
         [](const TempDir& d) {
             // The UTF-8 bytes are written as escapes, so the name doesn't depend on the encoding
             // of this source. The last character has four bytes in UTF-8 and thus two code units
             // in UTF-16, which a conversion unit by unit would break.
             return written(d, "Bild \xC3\xA4\xC3\xB6 \xE7\x94\xBB\xE5\x83\x8F \xF0\x9F\x90\x96.png",
                            [](const std::string& p) { writePng(p, goodImage()); });
         },
         Outcome::Good, 0, 0, 0}};
    return inputs;
}

// Puts both tables into one list, with two cases for each row: first as image 1, then as image 2.
std::vector<RobustnessCase> robustnessCases()
{
    std::vector<RobustnessCase> cases;
    for (const auto* inputs : {&badInputs(), &rasterInputs()}) {
        for (const BadInput& input : *inputs) {
            cases.push_back({input, 0});
            cases.push_back({input, 1});
        }
    }
    return cases;
}

// GoogleTest makes a new fixture object for each case, so every case has a directory of its own
// and a good record measured right before its bad input is tried.
class RecognizeBadInput : public testing::TestWithParam<RobustnessCase>
{
protected:
    // The record of two good files, the base of every expected record.
    void SetUp() override
    {
        goodPath = dir.file("good.png");
        writePng(goodPath, goodImage());
        // A second file with the same pixels, so that the good record comes from two separate
        // paths.
        writePng(dir.file("good copy.png"), goodImage());
        goodRecord = recognizeFiles(goodPath, dir.file("good copy.png"));
        // After a fatal failure in SetUp the test body is skipped, so no expected record is built
        // from a pair that wasn't accepted.
        ASSERT_EQ(goodRecord.flag, 1);
        ASSERT_EQ(goodRecord.statusCode[0], 1);
        ASSERT_EQ(goodRecord.statusCode[1], 1);
    }

    TempDir dir;
    std::string goodPath;
    RecognizeResult goodRecord{};
};
}

// The cases are listed before the first test runs. Their files appear only when a test calls the
// write callback with its own directory.
INSTANTIATE_TEST_SUITE_P(Inputs, RecognizeBadInput, testing::ValuesIn(robustnessCases()));

TEST_P(RecognizeBadInput, GivesTheRecordItsInputDefines)
{
    const RobustnessCase& c = GetParam();
    // Created before the watchdog starts, so slow writing of a large input doesn't count towards
    // the time limit of the call.
    const std::string bad = c.input.write(dir);
    const RecognizeResult record =
        c.position == 0 ? recognizeInTime(bad, goodPath) : recognizeInTime(goodPath, bad);
    switch (c.input.outcome) {
    case Outcome::Failed:
        expectSameRecord(record, failedRecord());
        break;
    case Outcome::Rejected:
        // The position is also the index into the record: a bad image 2 changes the entries at 1
        // and leaves those at 0.
        expectSameRecord(record, withRejected(goodRecord, c.position, c.input.status, c.input.id, c.input.weight));
        break;
    case Outcome::Good:
        expectSameRecord(record, goodRecord);
        break;
    }
}

// A plain TEST doesn't use the fixture of that name, so there is no SetUp and the test needs its
// own directory and files.
TEST(RecognizeBadInput, SameFileAsBothImagesGivesTheRecordOfTwoCopies)
{
    TempDir dir;
    writePng(dir.file("one.png"), goodImage());
    writePng(dir.file("two.png"), goodImage());
    const RecognizeResult copies = recognizeFiles(dir.file("one.png"), dir.file("two.png"));
    ASSERT_EQ(copies.flag, 1);
    // Opening one path twice must make no difference to opening two files with equal pixels.
    expectSameRecord(recognizeFiles(dir.file("one.png"), dir.file("one.png")), copies);
}

TEST(RecognizeBadInput, NullPathsAndRecordCrashNothing)
{
    TempDir dir;
    writePng(dir.file("good.png"), goodImage());
    // Kept in a variable because its code units are passed to several calls.
    const std::u16string good = utf16(dir.file("good.png"));
    // One missing path is enough to fail the whole record; the good image beside it gets no
    // entries either.
    expectSameRecord(recognize(nullptr, nullptr), failedRecord());
    expectSameRecord(recognize(codeUnits(good), nullptr), failedRecord());
    expectSameRecord(recognize(nullptr, codeUnits(good)), failedRecord());
    // Without a record there is no result to compare, so this goes to countedCall directly instead
    // of through recognize.
    CountedRecognize::countedCall(codeUnits(good), codeUnits(good), nullptr);
}
