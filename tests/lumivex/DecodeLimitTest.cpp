#include "lumivex/Capture/DecodeLimit.h"
#include "lumivex/Capture/ImageHeader.h"
#include "lumivex/Capture/ImageRead.h"
#include "samples/HostileFiles.h"
#include "samples/TempDir.h"
#include "samples/TiffWriter.h"
#include "support/CodecSamples.h"
#include "support/ScopedDecodeLimit.h"

#include <gtest/gtest.h>

#include <QString>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
cv::Mat readBack(const std::string& path)
{
    return ImageRead().readImg(QString::fromStdString(path));
}

HostileFiles::Bytes encoded(const std::string& extension, const cv::Mat& image, const std::vector<int>& options = {})
{
    std::vector<uchar> bytes;
    EXPECT_TRUE(cv::imencode(extension, image, bytes, options)) << extension;
    return HostileFiles::Bytes(bytes.begin(), bytes.end());
}

cv::Mat noise(int rows, int cols, int type = CV_8UC3)
{
    cv::Mat image(rows, cols, type);
    cv::randu(image, 0, CV_MAT_DEPTH(type) == CV_32F ? 1 : 256);
    return image;
}
}

TEST(DecodeLimit, SetterGivesBackThePreviousLimitAndBelowOneOnlyReadsIt)
{
    EXPECT_EQ(DecodeLimit::maxPixels(), DecodeLimit::defaultMaxPixels);
    // 32 Mi pixels: an 8K photograph (7680 x 4320) fits.
    EXPECT_EQ(DecodeLimit::defaultMaxPixels, 8192 * 4096);
    {
        const ScopedDecodeLimit limit(1000);
        EXPECT_EQ(DecodeLimit::setMaxPixels(0), 1000);
        EXPECT_EQ(DecodeLimit::setMaxPixels(-5), 1000);
        EXPECT_EQ(DecodeLimit::setMaxPixels(2000), 1000);
        EXPECT_EQ(DecodeLimit::maxPixels(), 2000);
        EXPECT_EQ(DecodeLimit::maxFileBytes(), 8 * 2000 + 2000 / 128 + 2 * 1024 * 1024);
    }
    EXPECT_EQ(DecodeLimit::maxPixels(), DecodeLimit::defaultMaxPixels);
    const ScopedDecodeLimit huge(std::numeric_limits<qint64>::max());
    EXPECT_EQ(DecodeLimit::maxFileBytes(), std::numeric_limits<qint64>::max());
}

namespace
{
struct Format
{
    const char* extension;
    int type; // PGM and PBM hold grey alone (PBM rounds it to black and white), PFM, HDR and OpenEXR floats
};

class EveryHeaderReader : public testing::TestWithParam<Format>
{
};
}

// Each format's header is read by its own reader; all must count alike
// (the image at the limit counts what its format charges for it).
TEST_P(EveryHeaderReader, ImageOfTheLimitIsReadAndOneRowMoreIsNot)
{
    TempDir dir;
    const std::string extension = GetParam().extension;
    const HostileFiles::Bytes insideBytes = encoded(extension, noise(40, 30, GetParam().type));
    const ScopedDecodeLimit limit(CodecSamples::headerOf(insideBytes).chargedPixels);
    const std::string inside = dir.file("inside" + extension);
    const std::string beyond = dir.file("beyond" + extension);
    HostileFiles::write(inside, insideBytes);
    HostileFiles::write(beyond, encoded(extension, noise(41, 30, GetParam().type)));

    EXPECT_EQ(readBack(inside).size(), cv::Size(30, 40));
    EXPECT_TRUE(readBack(beyond).empty());
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryHeaderReader,
                         testing::Values(Format{".png", CV_8UC3}, Format{".jpg", CV_8UC3}, Format{".bmp", CV_8UC3},
                                         Format{".ppm", CV_8UC3}, Format{".pgm", CV_8UC1}, Format{".pbm", CV_8UC1},
                                         Format{".ras", CV_8UC3}, Format{".pam", CV_8UC3}, Format{".pfm", CV_32FC3},
                                         Format{".hdr", CV_32FC3}, Format{".exr", CV_32FC3}),
                         [](const testing::TestParamInfo<Format>& info) { return std::string(info.param.extension + 1); });

TEST(DecodeLimit, FileLargerThanTheLimitAllowsIsNotReadWhateverItsImage)
{
    TempDir dir;
    const ScopedDecodeLimit limit(100);
    HostileFiles::Bytes padded = encoded(".png", noise(5, 5));
    // Bytes after the end of a PNG are never decoded.
    padded.resize(static_cast<size_t>(DecodeLimit::maxFileBytes()), 0);
    HostileFiles::write(dir.file("largest.png"), padded);
    padded.push_back(0);
    HostileFiles::write(dir.file("larger.png"), padded);

    EXPECT_EQ(readBack(dir.file("largest.png")).size(), cv::Size(5, 5));
    EXPECT_TRUE(readBack(dir.file("larger.png")).empty());
}

TEST(DecodeLimit, ProgressiveJpegCountsMoreThanItsPixels)
{
    TempDir dir;
    const cv::Mat image = noise(48, 64);
    const HostileFiles::Bytes baseline = encoded(".jpg", image);
    HostileFiles::write(dir.file("baseline.jpg"), baseline);
    HostileFiles::write(dir.file("progressive.jpg"), encoded(".jpg", image, {cv::IMWRITE_JPEG_PROGRESSIVE, 1}));

    EXPECT_EQ(readBack(dir.file("progressive.jpg")).size(), cv::Size(64, 48));
    // Noise takes more than a byte a pixel: the baseline counts its bytes too.
    const ScopedDecodeLimit limit(CodecSamples::headerOf(baseline).chargedPixels);
    EXPECT_EQ(readBack(dir.file("baseline.jpg")).size(), cv::Size(64, 48));
    EXPECT_TRUE(readBack(dir.file("progressive.jpg")).empty());
}

// A colour JPEG may have 2 + 8 scans for each of its three components.
TEST(DecodeLimit, JpegOfTwentySixScansIsReadAndOfOneMoreIsNot)
{
    TempDir dir;
    const HostileFiles::Bytes progressive = encoded(".jpg", noise(32, 32), {cv::IMWRITE_JPEG_PROGRESSIVE, 1});
    // The encoder writes 10 scans.
    HostileFiles::write(dir.file("26.jpg"), HostileFiles::withRepeatedLastScan(progressive, 16));
    HostileFiles::write(dir.file("27.jpg"), HostileFiles::withRepeatedLastScan(progressive, 17));

    EXPECT_EQ(readBack(dir.file("26.jpg")).size(), cv::Size(32, 32));
    EXPECT_TRUE(readBack(dir.file("27.jpg")).empty());
}

namespace
{
qint64 countedPixels(const HostileFiles::Bytes& bytes)
{
    const ImageHeader header = CodecSamples::headerOf(bytes);
    return header.width > 0 ? header.chargedPixels : -1;
}

HostileFiles::Bytes greyTiff(const cv::Mat& grey, int tileSide, int rowsPerStrip)
{
    return TiffWriter::write(grey, {8, PHOTOMETRIC_MINISBLACK, COMPRESSION_LZW, false, tileSide, rowsPerStrip});
}

struct CountedFile
{
    const char* title;
    std::function<HostileFiles::Bytes()> make;
};

class CountingMoreThanItsPixels : public testing::TestWithParam<CountedFile>
{
};
}

// A JPEG counts its coded bytes, four components and arithmetic coding, an
// interlaced PNG its passes, a TIFF its strips or tiles, a WebP its stream,
// an ASCII PPM its text: each is read under a limit of what its header
// counts, and refused under one pixel less.
TEST_P(CountingMoreThanItsPixels, IsReadAtItsCountAndNotBelowIt)
{
    TempDir dir;
    const HostileFiles::Bytes bytes = GetParam().make();
    HostileFiles::write(dir.file("counted"), bytes);
    const qint64 counted = countedPixels(bytes);
    ASSERT_GT(counted, 40 * 30);
    {
        const ScopedDecodeLimit limit(counted);
        EXPECT_EQ(readBack(dir.file("counted")).size(), cv::Size(30, 40));
    }
    const ScopedDecodeLimit limit(counted - 1);
    EXPECT_TRUE(readBack(dir.file("counted")).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Files, CountingMoreThanItsPixels,
    testing::Values(CountedFile{"TiffStrips", [] { return greyTiff(noise(40, 30, CV_8UC1), 0, 4); }},
                    CountedFile{"TiffTiles", [] { return greyTiff(noise(40, 30, CV_8UC1), 16, 0); }},
                    CountedFile{"WebpLossy",
                                [] {
                                    return encoded(".webp", noise(40, 30), {cv::IMWRITE_WEBP_QUALITY, 80});
                                }},
                    CountedFile{"WebpLossyAlpha",
                                [] {
                                    return encoded(".webp", noise(40, 30, CV_8UC4), {cv::IMWRITE_WEBP_QUALITY, 80});
                                }},
                    CountedFile{"WebpLossless",
                                [] {
                                    return encoded(".webp", noise(40, 30), {cv::IMWRITE_WEBP_QUALITY, 101});
                                }},
                    CountedFile{"JpegOfMoreBytesThanPixels",
                                [] {
                                    return CodecSamples::jpeg(noise(40, 30), {JCS_RGB, JCS_YCbCr, 1, 1, false, false, 0});
                                }},
                    CountedFile{"JpegCmyk",
                                [] {
                                    return CodecSamples::jpeg(noise(40, 30, CV_8UC4),
                                                              {JCS_CMYK, JCS_CMYK, 1, 1, false, false, 0});
                                }},
                    CountedFile{"JpegArithmetic",
                                [] {
                                    return CodecSamples::jpeg(noise(40, 30), {JCS_RGB, JCS_YCbCr, 2, 2, false, true, 0});
                                }},
                    CountedFile{"PngInterlaced",
                                [] {
                                    return CodecSamples::randomPng(40, 30, {PNG_COLOR_TYPE_RGB, 8, true, false, false},
                                                                   5);
                                }},
                    CountedFile{"PpmAscii",
                                [] { return encoded(".ppm", noise(40, 30), {cv::IMWRITE_PXM_BINARY, 0}); }}),
    [](const testing::TestParamInfo<CountedFile>& info) { return std::string(info.param.title); });

// A photograph's JPEG holds less than a byte a pixel: it counts its pixels
// alone, so that the default limit holds an 8K photograph.
TEST(DecodeLimit, JpegOfLessThanAByteAPixelCountsItsPixelsAlone)
{
    cv::Mat smooth(60, 80, CV_8UC3);
    for (int row = 0; row < smooth.rows; ++row) {
        smooth.row(row).setTo(cv::Scalar(row * 4, 100, 255 - row * 4));
    }
    const HostileFiles::Bytes photograph = encoded(".jpg", smooth, {cv::IMWRITE_JPEG_QUALITY, 95});
    ASSERT_LT(photograph.size(), size_t(60 * 80));
    EXPECT_EQ(countedPixels(photograph), 60 * 80);
}

// What a decoder holds or spends more on counts more: a tile larger than
// the image, a strip for every row, a row of millions of pixels (held
// decoded and as RGBA), lossy data of more bytes, a lossless image (decoded
// whole at 4 bytes a pixel).
TEST(DecodeLimit, TiffAndWebpCountWhatTheirDecodersHoldAndSpend)
{
    const cv::Mat grey = noise(64, 64, CV_8UC1);
    EXPECT_GE(countedPixels(greyTiff(grey, 1024, 0)), 1024 * 1024);
    EXPECT_GT(countedPixels(greyTiff(grey, 0, 1)), countedPixels(greyTiff(grey, 0, 64)));
    const int wide = 1 << 21;
    EXPECT_GT(countedPixels(TiffWriter::write(cv::Mat::zeros(1, wide, CV_16UC4),
                                              {16, PHOTOMETRIC_RGB, COMPRESSION_NONE, false, 0, 0})),
              2 * wide);
    const cv::Mat colour = noise(64, 64);
    const HostileFiles::Bytes detailed = encoded(".webp", colour, {cv::IMWRITE_WEBP_QUALITY, 100});
    const HostileFiles::Bytes coarse = encoded(".webp", colour, {cv::IMWRITE_WEBP_QUALITY, 5});
    ASSERT_GT(detailed.size(), coarse.size());
    EXPECT_GT(countedPixels(detailed), countedPixels(coarse));
    EXPECT_GE(countedPixels(encoded(".webp", colour, {cv::IMWRITE_WEBP_QUALITY, 101})), 64 * 64 * 7 / 3);
}
