/*
 * Checks that PNG files come out of the project's reader as the pixels OpenCV decodes, and fail
 * where OpenCV fails. Files are built in memory as Bytes or loaded from the sample data, then
 * handed with a path in a temporary directory to readAsOpenCVDecodes, which does the comparing.
 * everyLayout() feeds the parameterised suite, while the later cases use real pictures, damaged
 * copies and files with surplus data or chunks. Only the last case asks the two readers
 * separately, because there OpenCV must read a file that ImageRead turns down.
 */
#include "lumivex/Capture/ImageRead.h"
#include "samples/HostileFiles.h"
#include "samples/TempDir.h"
#include "support/CodecSamples.h"
#include "support/NamedByTitle.h"
#include "support/SampleData.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QStringList>

#include <fstream>
#include <iterator>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <png.h>
#include <zlib.h>

#include <string>
#include <vector>

using CodecSamples::Bytes;
using CodecSamples::PngLayout;

namespace
{
struct PngCase
{
    std::string title;
    int rows;
    int cols;
    PngLayout layout;

    friend void PrintTo(const PngCase& c, std::ostream* os) { *os << c.title; }
};

struct ColourType
{
    const char* name;
    int type;
    std::vector<int> depths;
};

// Every colour type at every bit depth it has, interlaced and not, with a
// transparency chunk where one may stand, with and without the chunks a
// decoder of the pixels may skip; and images large enough that their image
// data runs over many reads, interlaced and not.
std::vector<PngCase> everyLayout()
{
    const std::vector<ColourType> types = {{"Grey", PNG_COLOR_TYPE_GRAY, {1, 2, 4, 8, 16}},
                                           {"Palette", PNG_COLOR_TYPE_PALETTE, {1, 2, 4, 8}},
                                           {"Rgb", PNG_COLOR_TYPE_RGB, {8, 16}},
                                           {"GreyAlpha", PNG_COLOR_TYPE_GRAY_ALPHA, {8, 16}},
                                           {"Rgba", PNG_COLOR_TYPE_RGB_ALPHA, {8, 16}}};
    std::vector<PngCase> cases;
    for (const ColourType& type : types) {
        // The alpha bit marks types that carry alpha in each pixel; PNG forbids a tRNS chunk
        // beside it. Grey, palette and RGB therefore get eight variants per depth, the two alpha
        // types four.
        const bool mayBeTransparent = (type.type & PNG_COLOR_MASK_ALPHA) == 0;
        for (int depth : type.depths) {
            // Each bit of the counter switches one feature: 1 interlacing, 2 transparency, 4 the
            // extra chunks. Variant 5 is thus interlaced with extra chunks and no transparency.
            for (int variant = 0; variant < 8; ++variant) {
                const PngLayout layout{type.type, depth, (variant & 1) != 0, (variant & 2) != 0, (variant & 4) != 0};
                if (layout.transparency && !mayBeTransparent) {
                    continue;
                }
                // The title spells out every switch, so no two cases share one. A width of 37
                // leaves the last byte of a row partly filled at depths below 8: at 1 bit a row
                // needs 37 bits, which is 5 bytes with 3 bits spare.
                cases.push_back({std::string(type.name) + std::to_string(depth) +
                                     (layout.interlaced ? "Interlaced" : "") +
                                     (layout.transparency ? "Transparent" : "") + (layout.ancillary ? "WithChunks" : ""),
                                 23, 37, layout});
            }
        }
    }
    // With a single pixel only the first of the seven interlace passes holds data; the other six
    // are empty.
    cases.push_back({"OnePixelInterlaced", 1, 1, {PNG_COLOR_TYPE_RGB, 8, true, false, false}});
    // A row takes 200 * 8 = 1600 bytes plus its filter byte, so the 150 rows come to 240150 bytes
    // before compression.
    cases.push_back({"LargeRgba16", 150, 200, {PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false, true}});
    cases.push_back({"LargeRgba16Interlaced", 150, 200, {PNG_COLOR_TYPE_RGB_ALPHA, 16, true, false, true}});
    return cases;
}

class EveryPngLayout : public testing::TestWithParam<PngCase>
{
};

// Flips a byte inside one chunk and mends the chunk's CRC, so that the flip
// reaches the decoder behind the check.
void flipInsideChunk(Bytes& png, cv::RNG& random)
{
    std::vector<size_t> chunks;
    // The walk starts behind the 8-byte signature. A chunk costs 12 bytes besides its data:
    // length, type and CRC, four each.
    for (size_t at = 8; at + 12 <= png.size();) {
        const size_t length = size_t(png[at]) << 24 | size_t(png[at + 1]) << 16 | size_t(png[at + 2]) << 8 | png[at + 3];
        // Chunks without data, such as IEND, offer no byte to flip, and one that runs past the end
        // has no complete CRC to mend. An intact PNG still leaves at least IHDR, so the draw below
        // has something to choose from.
        if (length > 0 && at + 12 + length <= png.size()) {
            chunks.push_back(at);
        }
        at += 12 + length;
    }
    const size_t chunk = chunks[static_cast<size_t>(random.uniform(0, static_cast<int>(chunks.size())))];
    const size_t length = size_t(png[chunk]) << 24 | size_t(png[chunk + 1]) << 16 | size_t(png[chunk + 2]) << 8 |
                          png[chunk + 3];
    // The data begins 8 bytes into the chunk, after length and type. The XOR value runs from 1 to
    // 255, since uniform() excludes its upper bound, so the byte is certain to change.
    png[chunk + 8 + static_cast<size_t>(random.uniform(0, static_cast<int>(length)))] ^=
        static_cast<unsigned char>(random.uniform(1, 256));
    // A PNG chunk's CRC covers the type and the data but not the length field, hence the start at
    // 4 and the 4 extra bytes.
    const uLong crc = crc32(0, png.data() + chunk + 4, static_cast<uInt>(4 + length));
    for (int i = 0; i < 4; ++i) {
        // PNG stores numbers with the high byte first, so the shifts run 24, 16, 8, 0.
        png[chunk + 8 + length + static_cast<size_t>(i)] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    }
}

std::vector<std::string> sampleFiles(const QString& pattern)
{
    std::vector<std::string> names;
    // entryList() gives bare file names, so a caller has to pass each one through
    // SampleData::path() again to open it.
    for (const QString& name : QDir(QString::fromStdString(SampleData::path(""))).entryList({pattern}, QDir::Files)) {
        names.push_back(name.toStdString());
    }
    return names;
}
}

TEST_P(EveryPngLayout, ReadsToThePixelsOpenCVDecodes)
{
    TempDir dir;
    const PngCase& c = GetParam();
    EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(CodecSamples::randomPng(c.rows, c.cols, c.layout, 17),
                                                  dir.file("layout.png")));
}

INSTANTIATE_TEST_SUITE_P(Layouts, EveryPngLayout, testing::ValuesIn(everyLayout()), NamedByTitle());

TEST(PngDecoder, SamplePicturesAndAPhotographReencodedReadAsOpenCVDecodesThem)
{
    TempDir dir;
    ASSERT_TRUE(SampleData::present("baboon.jpg"));
    const std::vector<std::string> pictures = sampleFiles("*.png");
    // Without a lower bound, a missing or emptied sample directory would let the loop below pass
    // without checking a single file.
    ASSERT_GT(pictures.size(), 20u);
    for (const std::string& name : pictures) {
        std::ifstream file(SampleData::path(name), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(bytes, dir.file("sample.png"))) << name;
    }
    cv::Mat photo;
    ASSERT_TRUE(SampleData::loadColour("baboon.jpg", photo));
    cv::Mat rgba;
    cv::cvtColor(photo, rgba, cv::COLOR_BGR2RGBA);
    cv::Mat deep;
    // 257 is 65535 / 255, so the 8-bit range fills the 16-bit one exactly: 1 becomes 257 and 255
    // becomes 65535.
    rgba.convertTo(deep, CV_16UC4, 257);
    cv::Mat grey;
    cv::cvtColor(photo, grey, cv::COLOR_BGR2GRAY);
    EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(
        CodecSamples::png(deep, {PNG_COLOR_TYPE_RGB_ALPHA, 16, true, false, true}, 3), dir.file("deep.png")));
    EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(CodecSamples::png(grey, {PNG_COLOR_TYPE_GRAY, 8, true, true, false}, 4),
                                                  dir.file("grey.png")));
    // This one comes from OpenCV's own encoder instead of the helper that builds the other
    // layouts.
    std::vector<uchar> plain;
    ASSERT_TRUE(cv::imencode(".png", photo, plain));
    EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(Bytes(plain.begin(), plain.end()), dir.file("plain.png")));
}

// Cut short, bytes flipped, and flips behind a mended CRC: where OpenCV's
// decoder fails the reader fails too, and where it decodes the reader
// decodes the same pixels.
TEST(PngDecoder, BrokenFilesFailWhereOpenCVFails)
{
    TempDir dir;
    // A fixed seed makes the damage the same on every run, so a reported case number can be
    // reproduced.
    cv::RNG random(5);
    const PngLayout layouts[] = {{PNG_COLOR_TYPE_RGB, 8, false, false, true},
                                 {PNG_COLOR_TYPE_PALETTE, 4, true, true, false},
                                 {PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false, false}};
    for (const PngLayout& layout : layouts) {
        const Bytes png = CodecSamples::randomPng(20, 30, layout, 9);
        // The three kinds of damage take turns, which gives 40 files of each kind for each layout.
        for (int i = 0; i < 120; ++i) {
            Bytes broken = png;
            if (i % 3 == 0) {
                // The new size is at most one byte less than the original and may be 0, so the
                // empty file is covered too.
                broken.resize(static_cast<size_t>(random.uniform(0, static_cast<int>(png.size()))));
            } else if (i % 3 == 1) {
                // This flip may land anywhere, including the signature, a length field or a CRC,
                // and no CRC is mended after it.
                broken[static_cast<size_t>(random.uniform(0, static_cast<int>(png.size())))] ^=
                    static_cast<unsigned char>(random.uniform(1, 256));
            } else {
                flipInsideChunk(broken, random);
            }
            EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(broken, dir.file("broken.png"))) << "case " << i;
        }
    }
}

// libpng would inflate image data past the last row to its end; the reader
// stops early, and the image is the one OpenCV decodes.
TEST(PngDecoder, ImageDataPastTheLastRowIsNotInflatedToItsEnd)
{
    TempDir dir;
    cv::Mat grey(40, 50, CV_8UC1);
    cv::randu(grey, 0, 256);
    EXPECT_TRUE(
        CodecSamples::readAsOpenCVDecodes(HostileFiles::greyPngWithSurplusData(grey, 2), dir.file("surplus.png")));
}

// libpng takes chunk after chunk: a few thousand more than an image needs
// are read as OpenCV reads them, far more refused before they cost seconds.
TEST(PngDecoder, ChunksBeyondWhatAnImageCanNeedAreRefused)
{
    TempDir dir;
    const Bytes png = CodecSamples::randomPng(20, 30, {PNG_COLOR_TYPE_RGB, 8, false, false, false}, 11);
    EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(HostileFiles::withEmptyChunks(png, 900), dir.file("some.png")));
    // The shared comparison would not fit here, since the two readers must disagree; the file is
    // written once and given to each in turn.
    HostileFiles::write(dir.file("many.png"), HostileFiles::withEmptyChunks(png, 20000));
    ASSERT_FALSE(cv::imread(dir.file("many.png"), cv::IMREAD_COLOR).empty()) << "the fixture must be one OpenCV reads";
    EXPECT_TRUE(ImageRead().readImg(QString::fromStdString(dir.file("many.png"))).empty());
}
