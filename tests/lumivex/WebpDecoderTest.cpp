#include "lumivex/Capture/DecodeLimit.h"
#include "lumivex/Capture/ImageRead.h"
#include "samples/HostileFiles.h"
#include "samples/TempDir.h"
#include "support/CodecSamples.h"
#include "support/NamedByTitle.h"
#include "support/SampleData.h"

#include <gtest/gtest.h>

#include <QString>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <string>
#include <vector>

using CodecSamples::Bytes;

namespace
{
// OpenCV's encoder: lossless above quality 100, with alpha for four channels.
Bytes webp(const cv::Mat& image, int quality)
{
    std::vector<uchar> bytes;
    EXPECT_TRUE(cv::imencode(".webp", image, bytes, {cv::IMWRITE_WEBP_QUALITY, quality}));
    return Bytes(bytes.begin(), bytes.end());
}

cv::Mat noise(int rows, int cols, int channels)
{
    cv::Mat image(rows, cols, CV_8UC(channels));
    cv::randu(image, 0, 256);
    return image;
}

// Noise blurred, so that the lossy encoder has detail and flat parts.
cv::Mat smooth(int rows, int cols, int channels)
{
    cv::Mat image = noise(rows, cols, channels);
    cv::GaussianBlur(image, image, cv::Size(7, 7), 0);
    return image;
}

struct WebpCase
{
    std::string title;
    int rows;
    int cols;
    int channels;
    int quality;
    bool smooth;

    friend void PrintTo(const WebpCase& c, std::ostream* os) { *os << c.title; }
};

// Lossy at low, middle and full quality and lossless, with and without
// alpha, at odd sizes, one pixel, and images whose stream runs over many
// blocks of the reader.
std::vector<WebpCase> everyLayout()
{
    std::vector<WebpCase> cases;
    for (const int channels : {3, 4}) {
        const std::string kind = channels == 4 ? "Alpha" : "";
        for (const int quality : {10, 75, 100, 101}) {
            const std::string name = quality > 100 ? "Lossless" : "Lossy" + std::to_string(quality);
            cases.push_back({name + kind, 23, 37, channels, quality, true});
            cases.push_back({name + kind + "Noise", 150, 200, channels, quality, false});
        }
        cases.push_back({"OnePixel" + kind, 1, 1, channels, 75, false});
        cases.push_back({"LargeLossy" + kind, 600, 800, channels, 100, false});
        cases.push_back({"LargeLossless" + kind, 600, 800, channels, 101, true});
    }
    return cases;
}

class EveryWebpLayout : public testing::TestWithParam<WebpCase>
{
};

cv::Mat readBack(const std::string& path)
{
    return ImageRead().readImg(QString::fromStdString(path));
}
}

TEST_P(EveryWebpLayout, ReadsToThePixelsOpenCVDecodes)
{
    TempDir dir;
    const WebpCase& c = GetParam();
    const cv::Mat image = c.smooth ? smooth(c.rows, c.cols, c.channels) : noise(c.rows, c.cols, c.channels);
    EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(webp(image, c.quality), dir.file("layout.webp")));
}

INSTANTIATE_TEST_SUITE_P(Layouts, EveryWebpLayout, testing::ValuesIn(everyLayout()), NamedByTitle());

TEST(WebpDecoder, SamplePhotographsReadAsOpenCVDecodesThem)
{
    TempDir dir;
    for (const char* name : {"baboon.jpg", "fruits.jpg", "graf1.png", "building.jpg"}) {
        cv::Mat photo;
        ASSERT_TRUE(SampleData::loadColour(name, photo));
        cv::Mat withAlpha;
        cv::cvtColor(photo, withAlpha, cv::COLOR_BGR2BGRA);
        EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(webp(photo, 80), dir.file("photo.webp"))) << name;
        EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(webp(withAlpha, 90), dir.file("alpha.webp"))) << name;
        EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(webp(photo, 101), dir.file("lossless.webp"))) << name;
    }
}

// Cut short, and bytes flipped: where OpenCV's decoder fails the reader
// fails too, and where the reader decodes it decodes OpenCV's pixels. A
// broken stream that runs on past its chunk is decoded by OpenCV from the
// bytes after it, and is no image here.
TEST(WebpDecoder, BrokenFilesAreReadAsOpenCVReadsThemOrNotAtAll)
{
    TempDir dir;
    cv::RNG random(5);
    for (const Bytes& whole : {webp(smooth(20, 30, 3), 75), webp(smooth(20, 30, 4), 75), webp(smooth(20, 30, 4), 101),
                               HostileFiles::webpWithChunks(webp(smooth(20, 30, 3), 75), 3)}) {
        for (int i = 0; i < 120; ++i) {
            const Bytes broken = CodecSamples::cutOrFlipped(whole, i, random);
            EXPECT_TRUE(CodecSamples::readAsOpenCVDecodesOrNotAtAll(broken, dir.file("broken.webp"))) << "case " << i;
        }
    }
}

// libwebp walks every chunk before the image data again for each block it
// is given: a few are read as OpenCV reads them, many refused.
TEST(WebpDecoder, ChunksBeyondWhatAnImageNeedsAreRefused)
{
    TempDir dir;
    const Bytes image = webp(smooth(20, 30, 3), 75);
    EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(HostileFiles::webpWithChunks(image, 60), dir.file("some.webp")));
    HostileFiles::write(dir.file("many.webp"), HostileFiles::webpWithChunks(image, 20000));
    ASSERT_FALSE(cv::imread(dir.file("many.webp"), cv::IMREAD_COLOR).empty()) << "the fixture must be one OpenCV reads";
    EXPECT_TRUE(readBack(dir.file("many.webp")).empty());
}

TEST(WebpDecoder, AnimationIsRefusedAsOpenCVRefusesIt)
{
    TempDir dir;
    const Bytes animated = HostileFiles::animatedWebp(webp(smooth(20, 30, 3), 75));
    EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(animated, dir.file("animated.webp")));
    EXPECT_TRUE(readBack(dir.file("animated.webp")).empty());
}

// The lossless decoder would hold 4 bytes for each pixel declared.
TEST(WebpDecoder, LosslessHeaderDeclaringMoreThanTheLimitIsRefused)
{
    TempDir dir;
    HostileFiles::write(dir.file("huge.webp"),
                        HostileFiles::losslessWebpDeclaring(webp(smooth(20, 30, 3), 101), 16384, 16384));
    EXPECT_TRUE(readBack(dir.file("huge.webp")).empty());
}
