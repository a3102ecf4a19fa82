/*
 * Tests reading TIFF files through ImageRead, with OpenCV's own decoder as the reference for the
 * pixels. Tables of layouts are turned into files in a temporary directory, read back and
 * compared, from pixel kinds, compressions and orientations to photographs and damaged copies.
 * Where OpenCV's result cannot serve as the reference, the test computes the expected pixels
 * itself or demands an empty image, and first asserts that OpenCV really behaves that way. The
 * last part writes files that are costly to decode and checks, under a decode limit set for the
 * moment, that they are refused or still read.
 */
#include "lumivex/Capture/DecodeLimit.h"
#include "lumivex/Capture/ImageRead.h"
#include "samples/HostileFiles.h"
#include "samples/TempDir.h"
#include "samples/TiffWriter.h"
#include "support/CodecSamples.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"
#include "support/SampleData.h"
#include "support/ScopedDecodeLimit.h"

#include <gtest/gtest.h>

#include <QString>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using CodecSamples::Bytes;
using CodecSamples::TiffLayout;

namespace
{
struct TiffCase
{
    std::string title;
    int rows;
    int cols;
    TiffLayout layout;

    friend void PrintTo(const TiffCase& c, std::ostream* os) { *os << c.title; }
};

// The fields are the TIFF tag values that tell one kind of pixel from another. An alpha of 0 means
// that no extra sample is declared as alpha, as in RgbUnnamedFourth8, which has a fourth sample
// all the same.
struct Kind
{
    const char* name;
    int photometric;
    int bits;
    int samples;
    int alpha;
    // libtiff's conversion, which OpenCV uses, misplaces the rows of the
    // tiles at the right edge (see EdgeTilesOfDeepOrMultiSampleGreyAreRight).
    bool edgeTilesMisread = false;
};

// A tileSide above 0 asks for square tiles. With 0 the image is stored in strips, and a
// rowsPerStrip of 0 then puts all rows in a single strip.
struct Storage
{
    const char* name;
    int tileSide;
    int rowsPerStrip;
};

struct Compression
{
    const char* name;
    int scheme;
};

void add(std::vector<TiffCase>& cases, const std::string& title, int rows, int cols, const TiffWriter::Layout& file,
         int samples, int alpha = 0, int orientation = ORIENTATION_TOPLEFT)
{
    // The inner braces fill TiffLayout by position, so their order has to follow its members.
    cases.push_back({title, rows, cols, {file, samples, alpha, orientation}});
}

// Every kind of pixel OpenCV decodes (and some it refuses: 2 and 4 bits,
// five samples), each in strips, in one strip and in tiles, plane by plane
// where it has several samples, with every lossless compression.
std::vector<TiffCase> losslessLayouts()
{
    const Kind kinds[] = {{"Bilevel", PHOTOMETRIC_MINISBLACK, 1, 1, 0},
                          {"BilevelWhite", PHOTOMETRIC_MINISWHITE, 1, 1, 0},
                          {"Grey2", PHOTOMETRIC_MINISBLACK, 2, 1, 0},
                          {"Grey4", PHOTOMETRIC_MINISBLACK, 4, 1, 0},
                          {"Grey8", PHOTOMETRIC_MINISBLACK, 8, 1, 0},
                          {"GreyWhite8", PHOTOMETRIC_MINISWHITE, 8, 1, 0},
                          {"Grey16", PHOTOMETRIC_MINISBLACK, 16, 1, 0, true},
                          {"GreyAlpha8", PHOTOMETRIC_MINISBLACK, 8, 2, EXTRASAMPLE_UNASSALPHA, true},
                          {"GreyAlpha16", PHOTOMETRIC_MINISBLACK, 16, 2, EXTRASAMPLE_ASSOCALPHA, true},
                          {"Palette1", PHOTOMETRIC_PALETTE, 1, 1, 0},
                          {"Palette4", PHOTOMETRIC_PALETTE, 4, 1, 0},
                          {"Palette8", PHOTOMETRIC_PALETTE, 8, 1, 0},
                          {"Rgb8", PHOTOMETRIC_RGB, 8, 3, 0},
                          {"Rgb16", PHOTOMETRIC_RGB, 16, 3, 0},
                          {"Rgba8", PHOTOMETRIC_RGB, 8, 4, EXTRASAMPLE_UNASSALPHA},
                          {"RgbaAssociated8", PHOTOMETRIC_RGB, 8, 4, EXTRASAMPLE_ASSOCALPHA},
                          {"Rgba16", PHOTOMETRIC_RGB, 16, 4, EXTRASAMPLE_UNASSALPHA},
                          {"RgbUnnamedFourth8", PHOTOMETRIC_RGB, 8, 4, 0},
                          {"RgbTwoExtra8", PHOTOMETRIC_RGB, 8, 5, EXTRASAMPLE_UNASSALPHA},
                          {"Cmyk8", PHOTOMETRIC_SEPARATED, 8, 4, 0}};
    const Storage storages[] = {{"Strips", 0, 3}, {"OneStrip", 0, 0}, {"Tiles", 16, 0}};
    const Compression compressions[] = {{"None", COMPRESSION_NONE},
                                        {"Lzw", COMPRESSION_LZW},
                                        {"Deflate", COMPRESSION_ADOBE_DEFLATE},
                                        {"PackBits", COMPRESSION_PACKBITS}};
    std::vector<TiffCase> cases;
    for (const Kind& kind : kinds) {
        // Since 3 and 4 have no common factor, the eight variants give eight different pairs of
        // storage and compression out of the twelve possible. Variant 5, for example, is Tiles
        // with Lzw. With 20 kinds this makes 160 cases, and no title occurs twice, which gtest
        // requires of test names.
        for (int variant = 0; variant < 8; ++variant) {
            const Storage& storage = storages[variant % 3];
            const Compression& compression = compressions[variant % 4];
            // With one sample there is nothing to separate, so such kinds keep the plain layout in
            // the later variants too.
            const bool planes = variant >= 4 && kind.samples > 1;
            // Whole tiles only, where OpenCV's pixels at the edge are wrong.
            const bool wholeTiles = kind.edgeTilesMisread && storage.tileSide > 0 && !planes;
            add(cases, std::string(kind.name) + storage.name + compression.name + (planes ? "Planes" : ""),
                wholeTiles ? 32 : 29, wholeTiles ? 48 : 37,
                {kind.bits, kind.photometric, compression.scheme, planes, storage.tileSide, storage.rowsPerStrip},
                kind.samples, kind.alpha);
        }
    }
    return cases;
}

// JPEG and CCITT for the kinds they take, the orientations turned upright,
// one pixel, and images whose strips and tiles run over many reads.
std::vector<TiffCase> everyLayout()
{
    std::vector<TiffCase> cases = losslessLayouts();
    for (const Kind& kind : {Kind{"Grey8", PHOTOMETRIC_MINISBLACK, 8, 1, 0}, Kind{"Rgb8", PHOTOMETRIC_RGB, 8, 3, 0},
                             Kind{"Ycc8", PHOTOMETRIC_YCBCR, 8, 3, 0}}) {
        // JPEG codes blocks of at least 8 by 8 pixels and libtiff wants strip heights that fit
        // them, hence 16 rows here where the lossless layouts use 3. The 45 rows still leave a
        // last strip of 13.
        for (const Storage& storage : {Storage{"Strips", 0, 16}, Storage{"Tiles", 16, 0}}) {
            add(cases, std::string("Jpeg") + kind.name + storage.name, 45, 67,
                {8, kind.photometric, COMPRESSION_JPEG, false, storage.tileSide, storage.rowsPerStrip}, kind.samples);
        }
    }
    // The CCITT schemes code black and white only, so the file has one sample of one bit. Strips
    // of 5 rows leave 4 for the last of the 29.
    for (const int scheme : {COMPRESSION_CCITTRLE, COMPRESSION_CCITTFAX3, COMPRESSION_CCITTFAX4}) {
        add(cases, "Ccitt" + std::to_string(scheme), 29, 37, {1, PHOTOMETRIC_MINISWHITE, scheme, false, 0, 5}, 1);
    }
    // The loop relies on the orientation constants being consecutive, 1 to 8. The last four swap
    // rows and columns, which the unequal sides of 29 and 37 make visible in the size of the
    // result as well.
    for (int orientation = ORIENTATION_TOPLEFT; orientation <= ORIENTATION_LEFTBOT; ++orientation) {
        for (const Storage& storage : {Storage{"Strips", 0, 3}, Storage{"Tiles", 16, 0}}) {
            add(cases, "Orientation" + std::to_string(orientation) + storage.name, 29, 37,
                {8, PHOTOMETRIC_RGB, COMPRESSION_LZW, false, storage.tileSide, storage.rowsPerStrip}, 3, 0,
                orientation);
        }
    }
    add(cases, "OnePixel", 1, 1, {8, PHOTOMETRIC_RGB, COMPRESSION_NONE, false, 0, 0}, 3);
    // With tiles of 64 the 150 by 200 pixels take 3 by 4 tiles, cut at the bottom to 22 rows and
    // at the right to 8 columns.
    add(cases, "LargeRgba16Tiles", 150, 200, {16, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, false, 64, 0}, 4,
        EXTRASAMPLE_UNASSALPHA);
    add(cases, "LargeRgb8OneStrip", 150, 200, {8, PHOTOMETRIC_RGB, COMPRESSION_LZW, false, 0, 0}, 3);
    return cases;
}

class EveryTiffLayout : public testing::TestWithParam<TiffCase>
{
};

// Uses a new reader for each call, so nothing carries over from one file to the next. The tests
// below take an empty matrix as the sign that the file was refused.
cv::Mat readBack(const std::string& path)
{
    return ImageRead().readImg(QString::fromStdString(path));
}
}

TEST_P(EveryTiffLayout, ReadsToThePixelsOpenCVDecodes)
{
    TempDir dir;
    const TiffCase& c = GetParam();
    EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(CodecSamples::randomTiff(c.rows, c.cols, c.layout, 17),
                                                  dir.file("layout.tif")));
}

INSTANTIATE_TEST_SUITE_P(Layouts, EveryTiffLayout, testing::ValuesIn(everyLayout()), NamedByTitle());

// libtiff's conversion of subsampled YCbCr works on blocks of rows.
TEST(TiffDecoder, SubsampledYccReadsAsOpenCVDecodesIt)
{
    TempDir dir;
    cv::RNG random(23);
    // Fills the stored bytes directly instead of starting from pixels: with 2 by 2 subsampling the
    // file holds blocks of four luma and two chroma samples, not one triple per pixel. Any byte is
    // a valid sample, so noise will do.
    const auto noise = [&random](unsigned char* data, size_t size) {
        for (size_t i = 0; i < size; ++i) {
            data[i] = static_cast<unsigned char>(random.uniform(0, 256));
        }
    };
    // A side of 0 stores the image in strips of 6 rows, an even number, so that no block of two
    // rows is split between strips.
    for (const int tileSide : {0, 16}) {
        const Bytes tiff = TiffWriter::writeRaw(
            37, 29, 3, {8, PHOTOMETRIC_YCBCR, COMPRESSION_LZW, false, tileSide, 6},
            [](TIFF* tif) { TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, 2, 2); }, noise);
        EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(tiff, dir.file("ycc.tif"))) << "tiles of " << tileSide;
    }
}

// OpenCV's decoder of a buffer fails on uncompressed tiles; of the same
// file it reads them.
TEST(TiffDecoder, UncompressedTilesReadAsOpenCVReadsTheFile)
{
    TempDir dir;
    const std::string path = dir.file("tiles.tif");
    HostileFiles::write(
        path, CodecSamples::randomTiff(
                  29, 37, {{8, PHOTOMETRIC_RGB, COMPRESSION_NONE, false, 16, 0}, 3, 0, ORIENTATION_TOPLEFT}, 2));
    const cv::Mat decoded = cv::imread(path, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    // An empty reference would make the comparison below meaningless, so the test stops here if
    // OpenCV cannot read the file.
    ASSERT_FALSE(decoded.empty());
    EXPECT_TRUE(PixelCompare::samePixels(readBack(path), decoded));
}

// libtiff's conversion steps through the samples of a partial tile's rows
// by pixels, where 16-bit grey and grey of two samples need bytes or
// samples: OpenCV's rows of the tiles at the right edge are shifted. Here
// they hold the file's grey (the high byte of 16 bits), as the whole tiles
// do.
TEST(TiffDecoder, EdgeTilesOfDeepOrMultiSampleGreyAreRight)
{
    TempDir dir;
    const TiffLayout layouts[] = {
        {{16, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, false, 16, 0}, 1, 0, ORIENTATION_TOPLEFT},
        {{8, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, false, 16, 0}, 2, EXTRASAMPLE_UNASSALPHA, ORIENTATION_TOPLEFT},
        {{16, PHOTOMETRIC_MINISBLACK, COMPRESSION_ADOBE_DEFLATE, false, 16, 0},
         2,
         EXTRASAMPLE_ASSOCALPHA,
         ORIENTATION_TOPLEFT}};
    for (const TiffLayout& layout : layouts) {
        const bool deep = layout.file.bitsPerSample == 16;
        // At 37 columns the third tile of 16 holds only 5 columns of the image, which gives the
        // partial tiles this test is about.
        cv::Mat samples(29, 37, CV_MAKETYPE(deep ? CV_16U : CV_8U, layout.samples));
        // The upper bound is left out, so 65536 and 256 let every value of the depth occur.
        cv::randu(samples, 0, deep ? 65536 : 256);
        // The first sample of each pixel, its high byte at 16 bits.
        cv::Mat grey(samples.size(), CV_8UC1);
        for (int r = 0; r < samples.rows; ++r) {
            for (int c = 0; c < samples.cols; ++c) {
                // Samples lie interleaved: with two per pixel, column 3 starts at index 6, and
                // index 7 is its alpha, which the expected grey ignores. At 16 bits a sample of
                // 0xABCD becomes 0xAB.
                const int at = c * layout.samples;
                grey.at<uchar>(r, c) = deep ? static_cast<uchar>(samples.ptr<uint16_t>(r)[at] >> 8) : samples.ptr(r)[at];
            }
        }
        cv::Mat expected;
        cv::cvtColor(grey, expected, cv::COLOR_GRAY2BGR);
        const std::string path = dir.file("grey.tif");
        HostileFiles::write(path, CodecSamples::tiff(samples, layout, 1));
        const cv::Mat opencv = cv::imread(path, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
        // Keeps the test honest about its reason: once OpenCV reads such a file correctly, this
        // fails and shows that the special case is no longer needed.
        ASSERT_FALSE(PixelCompare::samePixels(opencv, expected)) << "the fixture must be one that OpenCV misreads";
        EXPECT_TRUE(PixelCompare::samePixels(readBack(path), expected))
            << layout.samples << " samples of " << layout.file.bitsPerSample << " bits";
    }
}

TEST(TiffDecoder, SamplePhotographsInSeveralLayoutsReadAsOpenCVDecodesThem)
{
    TempDir dir;
    for (const char* name : {"baboon.jpg", "fruits.jpg", "graf1.png"}) {
        cv::Mat photo;
        ASSERT_TRUE(SampleData::loadColour(name, photo));
        cv::Mat rgb;
        // OpenCV holds colours as BGR, while the TIFF samples are laid down in the order RGB.
        cv::cvtColor(photo, rgb, cv::COLOR_BGR2RGB);
        cv::Mat deep;
        cv::cvtColor(photo, deep, cv::COLOR_BGR2RGBA);
        // The factor 257 spreads 8 bits over the full 16: 255 becomes 65535 and 1 becomes 257. The
        // value then stands in both bytes, so the high byte alone gives the 8-bit pixel back.
        deep.convertTo(deep, CV_16UC4, 257);
        cv::Mat grey;
        cv::cvtColor(photo, grey, cv::COLOR_BGR2GRAY);
        const TiffLayout layouts[] = {
            {{8, PHOTOMETRIC_RGB, COMPRESSION_LZW, false, 0, 8}, 3, 0, ORIENTATION_TOPLEFT},
            {{8, PHOTOMETRIC_YCBCR, COMPRESSION_JPEG, false, 64, 0}, 3, 0, ORIENTATION_TOPLEFT},
            {{16, PHOTOMETRIC_RGB, COMPRESSION_ADOBE_DEFLATE, true, 128, 0},
             4,
             EXTRASAMPLE_UNASSALPHA,
             ORIENTATION_TOPLEFT},
            {{8, PHOTOMETRIC_MINISBLACK, COMPRESSION_PACKBITS, false, 0, 0}, 1, 0, ORIENTATION_TOPLEFT}};
        // Runs parallel to the layouts above, index by index: the channel counts 3, 3, 4 and 1
        // must agree with the samples each layout declares. An entry added to one array needs its
        // partner in the other, and the loop's bound of 4 has to follow.
        const cv::Mat* samples[] = {&rgb, &rgb, &deep, &grey};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(CodecSamples::tiff(*samples[i], layouts[i], 1),
                                                          dir.file("photo.tif")))
                << name << ", layout " << i;
        }
        // A file from OpenCV's own encoder, so that the reader is not tested on TiffWriter's
        // output alone.
        std::vector<uchar> own;
        ASSERT_TRUE(cv::imencode(".tiff", photo, own));
        EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(Bytes(own.begin(), own.end()), dir.file("own.tif"))) << name;
    }
}

// Cut short, and bytes flipped: where OpenCV's decoder fails the reader
// fails too, and where the reader decodes it decodes OpenCV's pixels.
TEST(TiffDecoder, BrokenFilesAreReadAsOpenCVReadsThemOrNotAtAll)
{
    TempDir dir;
    cv::RNG random(5);
    // Between them these cover four decoding paths: LZW strips, deflated tiles stored plane by
    // plane and upside down, a palette image in one strip, and JPEG tiles.
    const TiffLayout layouts[] = {
        {{8, PHOTOMETRIC_RGB, COMPRESSION_LZW, false, 0, 4}, 3, 0, ORIENTATION_TOPLEFT},
        {{16, PHOTOMETRIC_MINISBLACK, COMPRESSION_ADOBE_DEFLATE, true, 16, 0},
         2,
         EXTRASAMPLE_UNASSALPHA,
         ORIENTATION_BOTLEFT},
        {{8, PHOTOMETRIC_PALETTE, COMPRESSION_PACKBITS, false, 0, 0}, 1, 0, ORIENTATION_TOPLEFT},
        {{8, PHOTOMETRIC_YCBCR, COMPRESSION_JPEG, false, 16, 0}, 3, 0, ORIENTATION_TOPLEFT}};
    for (const TiffLayout& layout : layouts) {
        const Bytes tiff = CodecSamples::randomTiff(20, 30, layout, 9);
        // One generator serves all 480 cases in turn, so a failing case is reproduced by running
        // the test from its start, not by picking out its number.
        for (int i = 0; i < 120; ++i) {
            const Bytes broken = CodecSamples::cutOrFlipped(tiff, i, random);
            EXPECT_TRUE(CodecSamples::readAsOpenCVDecodesOrNotAtAll(broken, dir.file("broken.tif"))) << "case " << i;
        }
    }
}

// OpenCV's decoder goes on past a strip that fails to decode and keeps
// what libtiff left of it: such a file is no image here.
TEST(TiffDecoder, StripThatFailsToDecodeMakesNoImage)
{
    TempDir dir;
    Bytes tiff = CodecSamples::randomTiff(
        40, 50, {{8, PHOTOMETRIC_RGB, COMPRESSION_LZW, false, 0, 4}, 3, 0, ORIENTATION_TOPLEFT}, 3);
    // libtiff writes the strips from byte 8 on and the directory after them.
    std::fill(tiff.begin() + 8, tiff.begin() + 48, 0xFF);
    ASSERT_FALSE(cv::imdecode(tiff, cv::IMREAD_COLOR).empty()) << "the fixture must be one that OpenCV decodes";
    HostileFiles::write(dir.file("failing.tif"), tiff);
    // The strips after the first are undamaged, yet a partly decoded image does not count as a
    // success here.
    EXPECT_TRUE(readBack(dir.file("failing.tif")).empty());
}

namespace
{
// A TIFF that a reader which decodes what a header asks for would pay for
// dearly, and the limits under which it must be refused and under which it
// is read as OpenCV decodes it (0: not checked).
struct HostileTiff
{
    std::string title;
    // Takes the path rather than returning bytes, because the sparse file is written to disk by
    // its own helper. The rows that build their bytes in memory are adapted by writing().
    std::function<void(const std::string& path)> write;
    qint64 refusedUnder;
    qint64 readUnder;

    friend void PrintTo(const HostileTiff& c, std::ostream* os) { *os << c.title; }
};

std::function<void(const std::string&)> writing(const std::function<Bytes()>& make)
{
    // The maker is copied into the closure and runs only when the test writes its file, so
    // building the table does not build the files.
    return [make](const std::string& path) { HostileFiles::write(path, make()); };
}

cv::Mat greyNoise(int rows, int cols)
{
    cv::Mat grey(rows, cols, CV_8UC1);
    // Draws from OpenCV's default generator, which is shared within the thread, so the pixels
    // depend on what was drawn before and no test may count on particular values.
    cv::randu(grey, 0, 256);
    return grey;
}

Bytes greyTiff(const cv::Mat& grey, int tileSide, int rowsPerStrip)
{
    return TiffWriter::write(grey,
                             {8, PHOTOMETRIC_MINISBLACK, COMPRESSION_ADOBE_DEFLATE, false, tileSide, rowsPerStrip});
}

const qint64 defaultLimit = DecodeLimit::defaultMaxPixels;

std::vector<HostileTiff> hostileTiffs()
{
    // Each row gives the limit for refusal, then the one for reading. The sparse file has 101 *
    // 100 = 10100 pixels, just over its limit of 10000. The 16 by 16 image in a tile of 2048 has
    // 256 pixels, but the tile has 4194304, more than 1 << 20 = 1048576. The tall image has only
    // 20000 pixels, far below that same limit, so its pixel count alone cannot explain the
    // refusal: it also has 20000 strips.
    return {{"DeclaringMoreThanTheLimit", writing([] { return HostileFiles::tiffDeclaring(20000, 20000); }),
             defaultLimit, 0},
            {"SparseJustPastTheLimit", [](const std::string& path) { HostileFiles::writeSparseTiff(path, 101, 100); },
             100 * 100, defaultLimit},
            // OpenCV refuses tiles of more than 1 GiB as well.
            {"TileOf65536Squared", writing([] { return HostileFiles::tiffWithTileSide(65536); }), defaultLimit, 0},
            // The whole tile is decoded: it counts.
            {"TileFarLargerThanTheImage", writing([] { return greyTiff(greyNoise(16, 16), 2048, 0); }), 1 << 20,
             defaultLimit},
            // libtiff decodes a strip down to the image's last row.
            {"StripFarLongerThanTheImage", writing([] { return greyTiff(greyNoise(16, 16), 0, 1 << 20); }), 0,
             defaultLimit},
            {"StripInflatingFarPastItsSize",
             writing([] { return HostileFiles::greyTiffWithSurplusData(greyNoise(30, 40), 512); }), 0, defaultLimit},
            {"StripForEveryRowOfATallImage", writing([] { return greyTiff(greyNoise(20000, 1), 0, 1); }), 1 << 20,
             defaultLimit},
            {"TagsOfMoreDataThanADirectoryNeeds", writing([] {
                 // The image has just 1200 pixels, so the refusal has to come from its tags. This
                 // row and the next go to extremes in different ways, with 100 and 1 << 20 here
                 // and 2000 and 1 there. TagsOfSomeData, with 8 and 1 << 20, is the counterpart
                 // that must stay readable, so a stricter check on tags has to let it pass.
                 return HostileFiles::tiffWithSharedTagData(greyTiff(greyNoise(30, 40), 0, 8), 100, 1 << 20);
             }),
             defaultLimit, 0},
            // libtiff takes them in, one by one, in seconds.
            {"MoreTagsThanADirectoryNeeds", writing([] {
                 return HostileFiles::tiffWithSharedTagData(greyTiff(greyNoise(30, 40), 0, 8), 2000, 1);
             }),
             defaultLimit, 0},
            {"TagsOfSomeData",
             writing([] { return HostileFiles::tiffWithSharedTagData(greyTiff(greyNoise(30, 40), 0, 8), 8, 1 << 20); }),
             0, defaultLimit},
            {"HeaderAlone", writing([] { return Bytes{'I', 'I', 42, 0, 8, 0, 0, 0}; }), defaultLimit, 0},
            {"DirectoryCutShort", writing([] {
                 // The directory follows the strips, so dropping the last 20 bytes damages the
                 // directory or its tag data, not the pixels. The header in the row above points
                 // to byte 8, which is where that file ends.
                 const Bytes whole = greyTiff(greyNoise(30, 40), 0, 8);
                 return Bytes(whole.begin(), whole.end() - 20);
             }),
             defaultLimit, 0}};
}

class HostileTiffFile : public testing::TestWithParam<HostileTiff>
{
};
}

TEST_P(HostileTiffFile, IsRefusedWhereItCostsTooMuchAndReadAsOpenCVReadsItElsewhere)
{
    TempDir dir;
    const HostileTiff& c = GetParam();
    const std::string path = dir.file("hostile.tif");
    c.write(path);
    if (c.refusedUnder > 0) {
        // The limit holds for this block only. It has to be gone before the second block sets its
        // own, and before other tests read files.
        const ScopedDecodeLimit limit(c.refusedUnder);
        EXPECT_TRUE(readBack(path).empty()) << "under a limit of " << c.refusedUnder;
    }
    if (c.readUnder > 0) {
        const ScopedDecodeLimit limit(c.readUnder);
        // The case only knows how to write to a path, so the bytes for the comparison are fetched
        // from the file.
        std::ifstream file(path, std::ios::binary);
        // The extra parentheses around the first argument keep this from being parsed as the
        // declaration of a function.
        const Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The same file that was refused must give an image under the larger limit, which shows
        // that the limit caused the refusal and not a fault in the file.
        EXPECT_FALSE(readBack(path).empty()) << "under a limit of " << c.readUnder;
        EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(bytes, dir.file("copy.tif")));
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, HostileTiffFile, testing::ValuesIn(hostileTiffs()), NamedByTitle());
