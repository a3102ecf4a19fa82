// The formats whose headers our own small readers (Sun raster, PAM, PFM,
// Radiance HDR), OpenEXR's core library and Qt's PBM/PGM/PPM reader (over
// the start of the file only) read before OpenCV decodes them:
// every layout is read to OpenCV's own pixels, what costs more than its
// pixels counts more against the decode limit, and hostile files are
// refused before OpenCV sees them.
#include "lumivex/Capture/DecodeLimit.h"
#include "lumivex/Capture/ExrHeader.h"
#include "lumivex/Capture/ImageHeader.h"
#include "lumivex/Capture/ImageRead.h"
#include "samples/HostileFiles.h"
#include "samples/RasterFiles.h"
#include "samples/TempDir.h"
#include "support/CodecSamples.h"
#include "support/ScopedDecodeLimit.h"
#include "support/NamedByTitle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using CodecSamples::headerOf;
using RasterFiles::Bytes;
using RasterFiles::ExrLayout;

namespace
{
// The upper bound of cv::randu is exclusive, so a high of 256 fills 8-bit samples with 0 to 255
// and a high of 2 gives only zeros and ones, which the black-and-white PAM case relies on.
cv::Mat noise(int rows, int cols, int type, double high)
{
    cv::Mat image(rows, cols, type);
    // Seeding before every fill makes equal arguments give equal pixels, whatever ran before. The
    // binary and the ASCII PPM in the charge test are therefore two forms of one picture.
    cv::theRNG().state = 0x5eed;
    cv::randu(image, 0, high);
    return image;
}

// The check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value. After a failed encode the test is marked as failed and goes on with whatever the encoder
// left.
Bytes encoded(const std::string& extension, const cv::Mat& image, const std::vector<int>& options = {})
{
    std::vector<uchar> bytes;
    EXPECT_TRUE(cv::imencode(extension, image, bytes, options)) << extension;
    return Bytes(bytes.begin(), bytes.end());
}

Bytes joined(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The string is taken by its length, so a zero byte inside it is kept; the HDR row marks further
// down depend on that.
Bytes text(const std::string& characters)
{
    return Bytes(characters.begin(), characters.end());
}

// The number dropped must not exceed the size: the subtraction is unsigned and would wrap to a
// huge length.
Bytes cutShort(Bytes bytes, size_t dropped)
{
    bytes.resize(bytes.size() - dropped);
    return bytes;
}

// Holds a recipe, not the bytes: make runs inside the test body, so building the list encodes
// nothing, and an encoder that fails is reported under the case that needed it.
struct FormatCase
{
    std::string title;
    std::function<Bytes()> make;

    // gtest finds this through the argument's type and prints the title in place of the object's
    // raw bytes.
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.title; }
};

class EveryLayout : public testing::TestWithParam<FormatCase>
{
};

// The compression is given by its position in the name list of exrLayouts, 0 to 9. With
// compression 3 a chunk holds 16 rows, so 23 rows make one full chunk and one of only 7.
ExrLayout exrLayout(int compression, bool half)
{
    ExrLayout layout;
    layout.width = 37;
    layout.height = 23;
    layout.compression = compression;
    layout.half = half;
    return layout;
}

// Ten compressions in two sample types give 20 cases, and five special layouts follow. The loop
// number is both the index of the name and the value put in the layout, so the names must keep
// their order.
std::vector<FormatCase> exrLayouts()
{
    const char* const compressions[] = {"None", "Rle", "Zips", "Zip", "Piz", "Pxr24", "B44", "B44a", "Dwaa", "Dwab"};
    std::vector<FormatCase> cases;
    for (int compression = 0; compression < 10; ++compression) {
        for (const bool half : {false, true}) {
            // Captured by copy, because both loop variables are gone by the time the test calls
            // the recipe.
            cases.push_back({std::string("Exr") + (half ? "Half" : "Float") + compressions[compression],
                             [=] { return RasterFiles::exr(exrLayout(compression, half), 7); }});
        }
    }
    ExrLayout tiled = exrLayout(3, true);
    tiled.tileSize = 16;
    cases.push_back({"ExrTiled", [=] { return RasterFiles::exr(tiled, 8); }});
    // The ExrTiled recipe already holds its own copy of the layout, so turning levels on now
    // affects only the next case. A capture by reference would change both, and would refer to a
    // local that no longer exists when the test runs.
    tiled.mipmaps = true;
    cases.push_back({"ExrTiledWithLevels", [=] { return RasterFiles::exr(tiled, 9); }});
    ExrLayout grey = exrLayout(3, true);
    grey.channels = {"Y"};
    cases.push_back({"ExrLuminance", [=] { return RasterFiles::exr(grey, 10); }});
    // Four channels in the file must still end as three in memory, since the test expects CV_8UC3
    // from each layout.
    ExrLayout alpha = exrLayout(4, false);
    alpha.channels = {"A", "B", "G", "R"};
    cases.push_back({"ExrWithAlpha", [=] { return RasterFiles::exr(alpha, 11); }});
    // Values above 1 saturate, as OpenCV converts the samples to 8 bits unscaled.
    cases.push_back({"ExrByOpenCV", [] { return encoded(".exr", noise(23, 37, CV_32FC3, 300)); }});
    return cases;
}

// The sizes reach edge cases of the formats. A width of 37 ends a one-bit row inside a byte, after
// 4 whole bytes and 5 bits, and a width of 7 is below the 8 from which Radiance rows can be
// run-length coded.
std::vector<FormatCase> everyLayout()
{
    const int pamTuple = cv::IMWRITE_PAM_TUPLETYPE;
    std::vector<FormatCase> cases = {
        {"SunRaster1", [] { return RasterFiles::sunRaster(noise(23, 37, CV_8UC1, 256), 1, false); }},
        {"SunRaster8", [] { return RasterFiles::sunRaster(noise(23, 37, CV_8UC1, 256), 8, false); }},
        {"SunRaster8Palette", [] { return RasterFiles::sunRaster(noise(23, 37, CV_8UC1, 256), 8, true); }},
        {"SunRaster24", [] { return RasterFiles::sunRaster(noise(23, 37, CV_8UC3, 256), 24, false); }},
        {"SunRaster32", [] { return RasterFiles::sunRaster(noise(23, 37, CV_8UC3, 256), 32, false); }},
        {"SunRasterByOpenCV", [] { return encoded(".ras", noise(23, 37, CV_8UC3, 256)); }},
        {"PamGrey", [] { return encoded(".pam", noise(23, 37, CV_8UC1, 256)); }},
        {"PamColour", [] { return encoded(".pam", noise(23, 37, CV_8UC3, 256)); }},
        {"PamGreyTyped", [=] { return encoded(".pam", noise(23, 37, CV_8UC1, 256), {pamTuple, 2}); }},
        {"PamColourTyped", [=] { return encoded(".pam", noise(23, 37, CV_8UC3, 256), {pamTuple, 4}); }},
        {"PamGrey16", [=] { return encoded(".pam", noise(23, 37, CV_16UC1, 65536), {pamTuple, 2}); }},
        {"PamColour16", [=] { return encoded(".pam", noise(23, 37, CV_16UC3, 65536), {pamTuple, 4}); }},
        {"PamBlackAndWhite",
         [] {
             // Samples of 0 and 1 fit the MAXVAL of 1 declared below. A freshly made matrix has no
             // gaps between its rows, so datastart to dataend is exactly 37 * 23 = 851 bytes.
             const cv::Mat bits = noise(23, 37, CV_8UC1, 2);
             return joined(RasterFiles::pamHeader({{"WIDTH", "37"}, {"HEIGHT", "23"}, {"DEPTH", "1"}, {"MAXVAL", "1"},
                                                   {"TUPLTYPE", "BLACKANDWHITE"}}),
                           Bytes(bits.datastart, bits.dataend));
         }},
        {"PamWithCommentsAndSpaces",
         [] {
             return joined(text("P7\n# made by hand\n\n  WIDTH   37  \nHEIGHT 23\nDEPTH 3\n#\nMAXVAL 255\nENDHDR\n"),
                           Bytes(23 * 37 * 3, 90));
         }},
        {"PbmAscii", [] { return encoded(".pbm", noise(23, 37, CV_8UC1, 256), {cv::IMWRITE_PXM_BINARY, 0}); }},
        {"PgmAscii", [] { return encoded(".pgm", noise(23, 37, CV_16UC1, 65536), {cv::IMWRITE_PXM_BINARY, 0}); }},
        {"PpmAscii", [] { return encoded(".ppm", noise(23, 37, CV_8UC3, 256), {cv::IMWRITE_PXM_BINARY, 0}); }},
        {"PpmWithCommentsInItsHeader",
         [] {
             return joined(text("P6\n# made by hand\n37 # wide\n23\n#\n255\n"), Bytes(23 * 37 * 3, 90));
         }},
        {"PfmGrey", [] { return encoded(".pfm", noise(23, 37, CV_32FC1, 300)); }},
        {"PfmColour", [] { return encoded(".pfm", noise(23, 37, CV_32FC3, 300)); }},
        {"PfmBigEndian", [] { return joined(text("PF\n2 1\n1.0\n"), Bytes(2 * 3 * 4, 0x43)); }},
        {"HdrRunLength", [] { return encoded(".hdr", noise(23, 37, CV_32FC3, 1)); }},
        {"HdrFlatNarrow", [] { return encoded(".hdr", noise(23, 7, CV_32FC3, 1)); }},
        // A row that does not start with the mark of a coded row ends the coding.
        {"HdrFlatRows",
         [] {
             cv::Mat rgbe = noise(23, 37, CV_8UC4, 256);
             // A coded row starts with the bytes 2 and 2, which random samples could produce by
             // chance. A first byte of 100 in every row rules that out, so the image is read as
             // flat pixels of four bytes.
             rgbe.col(0).setTo(cv::Scalar(100, 50, 10, 129));
             return joined(RasterFiles::radianceHeader(37, 23), Bytes(rgbe.datastart, rgbe.dataend));
         }},
        {"HdrOfRgbeSignature",
         [] {
             Bytes hdr = encoded(".hdr", noise(23, 37, CV_32FC3, 1));
             const std::string rgbe = "#?RGBE\n";
             const Bytes radiance = text("#?RADIANCE\n");
             Bytes renamed = text(rgbe);
             // Skips the 11 bytes of the old signature line and keeps the rest. This needs the
             // encoder to write #?RADIANCE as its first line; a line of another length would leave
             // a part of itself behind or take some of the next one.
             renamed.insert(renamed.end(), hdr.begin() + static_cast<std::ptrdiff_t>(radiance.size()), hdr.end());
             return renamed;
         }}};
    for (const FormatCase& exr : exrLayouts()) {
        cases.push_back(exr);
    }
    return cases;
}
}

TEST_P(EveryLayout, IsReadToTheImageOpenCVDecodes)
{
    TempDir dir;
    const Bytes bytes = GetParam().make();
    const ImageHeader header = headerOf(bytes);
    // Stops here when no header was read, because comparing the image with a size of 0 would say
    // nothing more.
    ASSERT_GT(header.width, 0) << "no header read";
    EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(bytes, dir.file("image")));
    // The path has no extension, so the format has to be told from the content. The result is
    // 8-bit with three channels even for grey, 16-bit and float files.
    const cv::Mat read = ImageRead().readImg(QString::fromStdString(dir.file("image")));
    EXPECT_EQ(read.size(), cv::Size(header.width, header.height));
    EXPECT_EQ(read.type(), CV_8UC3);
}

// gtest accepts only unique test names made of letters, digits and underscores, so a new title
// should keep to letters and digits as these do.
INSTANTIATE_TEST_SUITE_P(Formats, EveryLayout, testing::ValuesIn(everyLayout()), NamedByTitle());

// A decoder that holds the image in floats, or unpacks more than its
// pixels, costs that much more than one that writes 8-bit pixels straight.
TEST(RasterHeader, ImagesCountWhatTheirDecoderHoldsOrUnpacksBesideTheirPixels)
{
    // 851 pixels. Every image in this test has this size, so the expected charges differ only by
    // what each decoder adds.
    const qint64 pixels = 23 * 37;
    EXPECT_EQ(headerOf(RasterFiles::sunRaster(noise(23, 37, CV_8UC3, 256), 32, false)).chargedPixels, pixels);
    // OpenCV parses an ASCII PPM a character at a time: a pixel for each.
    EXPECT_EQ(headerOf(encoded(".ppm", noise(23, 37, CV_8UC3, 256))).chargedPixels, pixels);
    // The charge is one for each pixel plus one for each byte of the file, header included. It is
    // no fixed multiple of the pixels, because the length depends on how many digits the samples
    // take.
    const Bytes asciiPpm = encoded(".ppm", noise(23, 37, CV_8UC3, 256), {cv::IMWRITE_PXM_BINARY, 0});
    EXPECT_EQ(headerOf(asciiPpm).chargedPixels, pixels + static_cast<qint64>(asciiPpm.size()));
    EXPECT_EQ(headerOf(encoded(".pam", noise(23, 37, CV_16UC3, 65536), {cv::IMWRITE_PAM_TUPLETYPE, 4})).chargedPixels,
              pixels);
    // Floats of three channels, twice for colour: 24 bytes a pixel.
    EXPECT_EQ(headerOf(encoded(".pfm", noise(23, 37, CV_32FC3, 1))).chargedPixels, pixels * 25);
    // One for the pixel and 4 for its single float, with no doubling for grey: 851 * 5 = 4255.
    EXPECT_EQ(headerOf(encoded(".pfm", noise(23, 37, CV_32FC1, 1))).chargedPixels, pixels * 5);
    // One for the pixel and 12 for three floats: 851 * 13 = 11063.
    EXPECT_EQ(headerOf(encoded(".hdr", noise(23, 37, CV_32FC3, 1))).chargedPixels, pixels * 13);

    // Every channel is unpacked, whatever OpenCV reads of them.
    ExrLayout three = exrLayout(3, true);
    ExrLayout five = three;
    five.channels = {"A", "B", "G", "R", "Z"};
    const qint64 threeCharged = headerOf(RasterFiles::exr(three, 1)).chargedPixels;
    // Only a lower bound, because chunks are charged on top of the samples. One for the pixel and
    // 2 bytes for each of three half channels give 851 * 7 = 5957.
    EXPECT_GE(threeCharged, pixels * (1 + 3 * 2));
    // The difference cancels the pixels and the chunks, which are the same in both files, and
    // leaves two more half channels: 851 * 2 * 2 = 3404.
    EXPECT_EQ(headerOf(RasterFiles::exr(five, 1)).chargedPixels - threeCharged, pixels * 2 * 2);
    // A chunk of one row each: 23 chunks in place of 2.
    ExrLayout rows = three;
    rows.compression = 0;
    // Pixels and samples cancel out in the same way, so the whole difference is the charge for 21
    // more chunks.
    EXPECT_EQ(headerOf(RasterFiles::exr(rows, 1)).chargedPixels - threeCharged, (23 - 2) * ExrHeader::chunkPixels);
}

namespace
{
// A file that must be refused. A case that leaves openCVDecodes false claims nothing about what
// OpenCV would do with the file; the test then checks our refusal alone.
struct HostileCase
{
    std::string title;
    std::function<void(const std::string& path)> write;
    qint64 limit = 0; // 0 for the default
    // The file is whole: OpenCV would decode it, so its refusal is ours.
    bool openCVDecodes = false;

    friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.title; }
};

class HostileRasterFile : public testing::TestWithParam<HostileCase>
{
};

// Turns a recipe for bytes into a writer for a path. The recipe is copied into the returned
// function and runs only when the test calls it.
std::function<void(const std::string&)> bytes(std::function<Bytes()> make)
{
    return [make](const std::string& path) { HostileFiles::write(path, make()); };
}

// A whole file of zeros after its header, as large as it declares, stored sparse.
std::function<void(const std::string&)> sparse(std::function<Bytes()> header, long long dataBytes)
{
    return [=](const std::string& path) {
        const Bytes start = header();
        // The length is 64-bit because the largest cases need it: 40000 * 40000 * 3 is 4800000000
        // bytes, more than 32 bits can hold. The header's own length is added so that the data
        // after it is complete.
        RasterFiles::writeSparse(path, start, static_cast<long long>(start.size()) + dataBytes);
    };
}

// The data length is given apart from the fields and is not compared with them, so a case can make
// the two disagree.
Bytes pamOf(const std::vector<std::pair<std::string, std::string>>& fields, size_t dataBytes)
{
    return joined(RasterFiles::pamHeader(fields), Bytes(dataBytes, 7));
}

// Needs 37 * 23 * 3 = 2553 data bytes to be whole; the case with rows cut short passes one fewer.
const std::vector<std::pair<std::string, std::string>> pamColour = {
    {"WIDTH", "37"}, {"HEIGHT", "23"}, {"DEPTH", "3"}, {"MAXVAL", "255"}};

// Begins the first of two rows of 37 pixels. A mark of 2, 2, 0, 0x25 names a width of 37, and 0x26
// names 38. After the mark, a count above 128 is a run of the count less 128: 0xE4 is 228, a run
// of 100, and 0xA5 is 165, a run of 37. Callers build the string with an explicit length, as the
// literal would otherwise end at its zero byte.
Bytes hdrWithRuns(const std::string& afterSize)
{
    return joined(RasterFiles::radianceHeader(37, 2), text(afterSize));
}

ExrLayout exrOf(int width, int height)
{
    ExrLayout layout;
    layout.width = width;
    layout.height = height;
    return layout;
}

// Declared size and data length vary separately: some files declare far more than they hold,
// others are whole and sparse, so a check of the length alone would let them pass. Where WIDTH is
// given twice, the data fits the second value, 38 * 23 * 3 = 2622 bytes, so a reader that took the
// last one would find the file complete.
std::vector<HostileCase> sunRasterAndPamCases()
{
    return {
        {"SunRasterDeclaringHuge", bytes([] { return RasterFiles::sunRasterHeader(20000, 20000, 1); })},
        {"SunRasterHugeAndWhole", sparse([] { return RasterFiles::sunRasterHeader(40000, 40000, 1); }, 4800000000LL)},
        {"SunRasterBeyondTheLimitAndWhole", sparse([] { return RasterFiles::sunRasterHeader(9000, 4000, 1); },
                                                   9000LL * 4000 * 3)},
        {"SunRasterHeaderCutShort", bytes([] { return cutShort(RasterFiles::sunRasterHeader(37, 23, 1), 12); })},
        {"SunRasterRowsCutShort",
         bytes([] { return cutShort(RasterFiles::sunRaster(noise(23, 37, CV_8UC3, 256), 24, false), 1); })},
        {"SunRasterRunLength",
         bytes([] { return joined(RasterFiles::sunRasterHeader(37, 23, 2), Bytes(38 * 3 * 23, 1)); })},
        {"PamDeclaringHuge", bytes([] { return pamOf({{"WIDTH", "20000"}, {"HEIGHT", "20000"}, {"DEPTH", "3"},
                                                      {"MAXVAL", "255"}}, 100); })},
        {"PamHugeAndWhole", sparse([] { return RasterFiles::pamHeader({{"WIDTH", "40000"}, {"HEIGHT", "40000"},
                                                                        {"DEPTH", "3"}, {"MAXVAL", "255"}}); },
                                   4800000000LL)},
        {"PamHeaderCutShort", bytes([] { return text("P7\nWIDTH 37\nHEIGHT 23\nDEPTH 3\nMAXVAL 255\n"); })},
        {"PamRowsCutShort", bytes([] { return pamOf(pamColour, 37 * 23 * 3 - 1); })},
        {"PamCommentsBeyondTheHeaderLimit",
         bytes([] {
             // Each comment line is 1003 bytes long, and the loop ends with the first one that
             // takes the text past the limit, so the size fields come only after it.
             const std::string comment = "# " + std::string(1000, 'c') + "\n";
             std::string header = "P7\n";
             while (header.size() <= ImageHeader::maxTextHeaderBytes) {
                 header += comment;
             }
             return joined(text(header), pamOf(pamColour, 37 * 23 * 3));
         })},
        {"PpmCommentsBeyondTheHeaderLimit",
         bytes([] {
             std::string header = "P6\n#";
             // Pads a single comment line until the text is exactly as long as the limit. The line
             // break and the size come after that point, while the file stays whole for OpenCV.
             header.resize(ImageHeader::maxTextHeaderBytes, 'c');
             return joined(text(header + "\n37 23\n255\n"), Bytes(37 * 23 * 3, 7));
         }),
         0, true},
        // OpenCV leaves three quarters of every row unset.
        {"PamRgbAlpha",
         bytes([] { return encoded(".pam", noise(23, 37, CV_8UC4, 256), {cv::IMWRITE_PAM_TUPLETYPE, 5}); }), 0,
         true},
        {"PamGreyAlpha", bytes([] { return pamOf({{"WIDTH", "37"}, {"HEIGHT", "23"}, {"DEPTH", "2"},
                                                  {"MAXVAL", "255"}, {"TUPLTYPE", "GRAYSCALE_ALPHA"}}, 37 * 23 * 2); }),
         0, true},
        // OpenCV reads three samples a pixel from a row of one.
        {"PamRgbOfOneChannel", bytes([] { return pamOf({{"WIDTH", "37"}, {"HEIGHT", "23"}, {"DEPTH", "1"},
                                                        {"MAXVAL", "255"}, {"TUPLTYPE", "RGB"}}, 37 * 23); })},
        {"PamWidthTwice", bytes([] { return pamOf({{"WIDTH", "37"}, {"WIDTH", "38"}, {"HEIGHT", "23"},
                                                   {"DEPTH", "3"}, {"MAXVAL", "255"}}, 38 * 23 * 3); })},
        {"PamEndFollowedBySpace", bytes([] { return joined(text("P7\nWIDTH 3\nHEIGHT 1\nDEPTH 1\nMAXVAL 255\n"
                                                                 "ENDHDR \n"), Bytes(9, 'a')); })}};
}

std::vector<HostileCase> pfmAndHdrCases()
{
    return {
        {"PfmDeclaringHuge", bytes([] { return joined(RasterFiles::pfmHeader(20000, 20000, true), Bytes(64, 0)); })},
        {"PfmHugeAndWhole", sparse([] { return RasterFiles::pfmHeader(20000, 20000, true); }, 4800000000LL)},
        {"PfmBeyondTheLimitAndWhole", sparse([] { return RasterFiles::pfmHeader(1800, 1000, true); }, 1800LL * 1000 * 12),
         0, true},
        {"PfmHeaderCutShort", bytes([] { return text("PF\n37 23"); })},
        {"PfmRowsCutShort", bytes([] { return cutShort(encoded(".pfm", noise(23, 37, CV_32FC3, 1)), 1); })},
        {"PfmScaleZero", bytes([] { return joined(text("Pf\n2 2\n0.0\n"), Bytes(16, 0)); })},
        {"HdrDeclaringHuge", bytes([] { return joined(RasterFiles::radianceHeader(20000, 20000), Bytes(64, 0)); })},
        {"HdrBeyondTheLimitAndWhole",
         bytes([] { return encoded(".hdr", cv::Mat(1700, 1700, CV_32FC3, cv::Scalar(0.5, 0.25, 1))); }), 0, true},
        {"HdrWithoutFormat", bytes([] { return text("#?RADIANCE\nGAMMA=1\n\n-Y 2 +X 37\n"); })},
        {"HdrHeaderBeyondTheLimit",
         bytes([] {
             std::string header = "#?RADIANCE\n";
             while (header.size() <= ImageHeader::maxTextHeaderBytes) {
                 header += "# a comment line\n";
             }
             return joined(text(header), encoded(".hdr", noise(2, 37, CV_32FC3, 1)));
         })},
        {"HdrFlippedRows", bytes([] { return text("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n+Y 2 +X 37\n"); })},
        // A run of 100 where 37 samples are left.
        {"HdrRunPastTheRowEnd", bytes([] { return hdrWithRuns(std::string("\x02\x02\x00\x25\xE4\x07", 6)); })},
        {"HdrRowMarkerOfAnotherWidth", bytes([] { return hdrWithRuns(std::string("\x02\x02\x00\x26\xA5\x07", 6)); })},
        {"HdrRowsCutShort", bytes([] { return cutShort(encoded(".hdr", noise(23, 37, CV_32FC3, 1)), 1); })},
        {"HdrFlatRowsCutShort", bytes([] { return cutShort(encoded(".hdr", noise(23, 7, CV_32FC3, 1)), 1); })}};
}

std::vector<HostileCase> exrCases()
{
    return {
        {"ExrDeclaringHuge", bytes([] { return RasterFiles::exrHeaderOnly(exrOf(20000, 20000)); })},
        {"ExrHeaderCutShort",
         bytes([] {
             const Bytes exr = RasterFiles::exr(exrOf(37, 23), 1);
             // An EXR header with its required attributes is longer than 100 bytes, so the cut
             // falls inside it.
             return Bytes(exr.begin(), exr.begin() + 100);
         })},
        {"ExrOfTwoParts",
         bytes([] {
             ExrLayout layout = exrOf(37, 23);
             layout.parts = 2;
             return RasterFiles::exr(layout, 2);
         })},
        {"ExrDeep",
         bytes([] {
             ExrLayout layout = exrOf(37, 23);
             layout.deep = true;
             layout.compression = 0;
             return RasterFiles::exr(layout, 3);
         })},
        {"ExrOfTooManyAttributes",
         bytes([] {
             ExrLayout layout = exrOf(37, 23);
             // The attributes that every EXR header must have count as well, so adding the maximum
             // on top of them goes over it.
             layout.extraAttributes = ExrHeader::maxAttributes;
             return RasterFiles::exr(layout, 4);
         }),
         0, true},
        {"ExrHeaderBeyondTheLimit",
         bytes([] {
             ExrLayout layout = exrOf(37, 23);
             // The text alone is as long as the limit, and the rest of the header takes the total
             // past it.
             layout.textBytes = static_cast<int>(ExrHeader::maxHeaderBytes);
             return RasterFiles::exr(layout, 5);
         }),
         0, true},
        {"ExrAttributeLargerThanTheFile",
         bytes([] {
             ExrLayout layout = exrOf(37, 23);
             layout.textBytes = 100;
             // The declared size becomes 2147483647 while the file keeps its real length, so a
             // reader that believed the number would go far past the end.
             return RasterFiles::withNotesSize(RasterFiles::exr(layout, 6), 0x7FFFFFFF);
         })},
        // Every channel is unpacked: 300 cost a hundred times what 3 cost.
        {"ExrOfManyChannels",
         bytes([] {
             ExrLayout layout = exrOf(16, 16);
             layout.half = true;
             layout.channels.clear();
             // With Y added below there are 301 half channels of 2 bytes a sample. The charge is
             // at least 256 * (1 + 602) = 154368, above the 25600 this case allows; three channels
             // would cost 256 * 7 = 1792 before their chunks.
             for (int i = 0; i < 300; ++i) {
                 layout.channels.push_back("C" + std::to_string(i));
             }
             // Gives OpenCV a luminance channel to decode, without which the file could not be
             // marked as one it reads.
             layout.channels.push_back("Y");
             return RasterFiles::exr(layout, 7);
         }),
         16 * 16 * 100, true},
        {"ExrTilesOfOnePixelOnEveryLevel",
         bytes([] {
             ExrLayout layout = exrOf(128, 128);
             layout.half = true;
             // One pixel a tile makes as many chunks as pixels. Over the levels from 128 x 128
             // down to 1 x 1 that is 16384 + 4096 + 1024 + 256 + 64 + 16 + 4 + 1 = 21845 chunks,
             // each charged by itself.
             layout.tileSize = 1;
             layout.mipmaps = true;
             return RasterFiles::exr(layout, 8);
         }),
         0, true}};
}

std::vector<HostileCase> hostileCases()
{
    // No header reader: what a JPEG 2000 decode costs is not known before it.
    std::vector<HostileCase> cases = {
        {"Jpeg2000", bytes([] { return encoded(".jp2", noise(64, 64, CV_8UC3, 256)); }), 0, true},
        {"Jpeg2000Codestream",
         bytes([] {
             // The codestream alone, as the last box of the file holds it.
             const Bytes jp2 = encoded(".jp2", noise(64, 64, CV_8UC3, 256));
             // The start marker of a JPEG 2000 codestream and the size marker that follows it.
             // Looking for both together makes a chance match in the boxes before them unlikely.
             // If they were not found, the result would be empty and the imread check in the test
             // would fail.
             const Bytes start = {0xFF, 0x4F, 0xFF, 0x51};
             return Bytes(std::search(jp2.begin(), jp2.end(), start.begin(), start.end()), jp2.end());
         }),
         0, true}};
    for (const auto& more : {sunRasterAndPamCases(), pfmAndHdrCases(), exrCases()}) {
        cases.insert(cases.end(), more.begin(), more.end());
    }
    return cases;
}
}

TEST_P(HostileRasterFile, IsRefusedBeforeOpenCVDecodesIt)
{
    TempDir dir;
    const std::string path = dir.file("hostile");
    GetParam().write(path);
    // A case without a limit of its own sets the current one again, so one scoped object serves
    // both kinds of case.
    const ScopedDecodeLimit limit(GetParam().limit > 0 ? GetParam().limit : DecodeLimit::maxPixels());
    EXPECT_TRUE(ImageRead().readImg(QString::fromStdString(path)).empty());
    // Reading the file without our checks proves that the fixture is whole. Otherwise a mistake in
    // its recipe would also give an empty image, and the test would pass for the wrong reason.
    // Files not marked this way are not handed to cv::imread here.
    if (GetParam().openCVDecodes) {
        EXPECT_FALSE(cv::imread(path, cv::IMREAD_COLOR).empty()) << "the fixture must be a file OpenCV decodes";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileRasterFile, testing::ValuesIn(hostileCases()), NamedByTitle());

// OpenCV's HDR decoder leaves the file open when a file fails it: a broken
// file must not reach it.
TEST(RasterHeader, BrokenHdrFilesLeaveNoFileOpen)
{
    TempDir dir;
    const std::string path = dir.file("broken.hdr");
    // With only the last byte missing the header still reads well, and the damage shows no earlier
    // than the last row.
    HostileFiles::write(path, cutShort(encoded(".hdr", noise(23, 37, CV_32FC3, 1)), 1));
    const auto openFiles = [] { return QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::System).size(); };
    const int before = openFiles();
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(ImageRead().readImg(QString::fromStdString(path)).empty());
    }
    EXPECT_EQ(openFiles(), before);
}
