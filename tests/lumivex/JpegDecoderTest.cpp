/*
 * Compares ImageRead's JPEG output with what OpenCV decodes from the same bytes. A table of colour
 * spaces and sampling factors is multiplied by eight coding variants, and each resulting layout is
 * encoded from a random picture before the comparison; the sample photographs go through the same
 * comparison. Two further tests expect an empty image instead, for files cut short and for files
 * swollen with markers. There the fixture is first shown to be decodable by OpenCV, except for the
 * progressive cuts, so that an empty result comes from the reader's own rule.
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

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

using CodecSamples::Bytes;
using CodecSamples::JpegLayout;

namespace
{
struct JpegCase
{
    std::string title;
    JpegLayout layout;

    friend void PrintTo(const JpegCase& c, std::ostream* os) { *os << c.title; }
};

struct Stored
{
    const char* name;
    // Colour space of the pixels handed to the encoder, which also decides how many channels
    // imageFor draws; stored is the one written to the file. The two differ for the Ycc and Ycck
    // rows, so reading them back involves a colour conversion.
    int in;
    int stored;
    int horizontal;
    int vertical;
};

// Every colour space libjpeg stores, the usual chroma samplings, each
// baseline and progressive, Huffman and arithmetic coded, with and without
// restart markers.
std::vector<JpegCase> everyLayout()
{
    const Stored kinds[] = {{"Grey", JCS_GRAYSCALE, JCS_GRAYSCALE, 1, 1},  {"Ycc444", JCS_RGB, JCS_YCbCr, 1, 1},
                            {"Ycc422", JCS_RGB, JCS_YCbCr, 2, 1},          {"Ycc420", JCS_RGB, JCS_YCbCr, 2, 2},
                            {"Ycc440", JCS_RGB, JCS_YCbCr, 1, 2},          {"Rgb", JCS_RGB, JCS_RGB, 1, 1},
                            {"Cmyk", JCS_CMYK, JCS_CMYK, 1, 1},            {"Ycck", JCS_CMYK, JCS_YCCK, 2, 2}};
    std::vector<JpegCase> cases;
    for (const Stored& kind : kinds) {
        for (int variant = 0; variant < 8; ++variant) {
            // The three bits of variant switch two coding flags and the restart interval
            // independently: variant 0 has none of them, variant 5 (binary 101) has the first flag
            // and an interval of 3. Eight kinds times eight variants make 64 cases.
            const JpegLayout layout{kind.in,          kind.stored,       kind.horizontal,
                                    kind.vertical,    (variant & 1) != 0, (variant & 2) != 0,
                                    (variant & 4) != 0 ? 3 : 0};
            // GoogleTest needs unique names for parameterised tests; the suffixes differ for each
            // variant, as in Ycc420ProgressiveRestarts.
            cases.push_back({std::string(kind.name) + (layout.progressive ? "Progressive" : "") +
                                 (layout.arithmetic ? "Arithmetic" : "") + (layout.restartInterval > 0 ? "Restarts" : ""),
                             layout});
        }
    }
    return cases;
}

// Smooth content in every channel, so that the chroma subsampling and the
// colour conversions have something to get wrong.
cv::Mat imageFor(const JpegLayout& layout)
{
    const int channels = layout.inColourSpace == JCS_GRAYSCALE ? 1 : layout.inColourSpace == JCS_CMYK ? 4 : 3;
    // Neither side is a multiple of 8 or 16, so the last blocks are only partly filled, and halved
    // chroma has to round up: 67 columns give 34, 45 rows give 23.
    cv::Mat image(45, 67, CV_8UC(channels));
    cv::randu(image, 0, 256);
    cv::GaussianBlur(image, image, cv::Size(5, 5), 0);
    return image;
}

class EveryJpegLayout : public testing::TestWithParam<JpegCase>
{
};

Bytes fileBytes(const std::string& path)
{
    // Binary mode keeps line-end bytes as they are. A file that cannot be opened gives empty
    // Bytes, not an error.
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}
}

TEST_P(EveryJpegLayout, ReadsToThePixelsOpenCVDecodes)
{
    TempDir dir;
    const JpegLayout& layout = GetParam().layout;
    EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(CodecSamples::jpeg(imageFor(layout), layout), dir.file("layout.jpg")));
}

INSTANTIATE_TEST_SUITE_P(Layouts, EveryJpegLayout, testing::ValuesIn(everyLayout()), NamedByTitle());

TEST(JpegDecoder, SamplePhotographsReadAsOpenCVDecodesThem)
{
    TempDir dir;
    ASSERT_TRUE(SampleData::present("baboon.jpg"));
    const QStringList photographs =
        QDir(QString::fromStdString(SampleData::path(""))).entryList({"*.jpg"}, QDir::Files);
    // Without a minimum count, an empty listing would skip the loop and the test would pass having
    // compared nothing.
    ASSERT_GT(photographs.size(), 20);
    for (const QString& name : photographs) {
        EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(fileBytes(SampleData::path(name.toStdString())),
                                                      dir.file("photograph.jpg")))
            << name.toStdString();
    }
}

// OpenCV's decoder makes up the rows a JPEG cut short no longer holds (or
// fails, for a progressive one): the reader finds no image in either.
TEST(JpegDecoder, FileThatEndsBeforeItsEndIsNoImage)
{
    TempDir dir;
    cv::Mat photo;
    ASSERT_TRUE(SampleData::loadColour("baboon.jpg", photo));
    for (int progressive = 0; progressive < 2; ++progressive) {
        std::vector<uchar> whole;
        ASSERT_TRUE(cv::imencode(".jpg", photo, whole, {cv::IMWRITE_JPEG_PROGRESSIVE, progressive}));
        // The first cut loses image data. The second drops only the two-byte end-of-image marker,
        // so all the coded pixels are still there and the file must be refused all the same.
        for (const size_t cut : {whole.size() / 2, whole.size() - 2}) {
            const Bytes cutShort(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
            if (progressive == 0) {
                ASSERT_FALSE(cv::imdecode(cutShort, cv::IMREAD_COLOR).empty())
                    << "the fixture must be one that OpenCV decodes";
            }
            HostileFiles::write(dir.file("cut.jpg"), cutShort);
            EXPECT_TRUE(ImageRead().readImg(QString::fromStdString(dir.file("cut.jpg"))).empty())
                << (progressive ? "progressive, " : "baseline, ") << cut << " of " << whole.size() << " bytes";
        }
    }
}

// libjpeg takes marker after marker: metadata of a few megabytes is read as
// OpenCV reads it, much more refused before it costs seconds.
TEST(JpegDecoder, MarkersBeyondWhatAJpegCanNeedAreRefused)
{
    TempDir dir;
    const JpegLayout layout{JCS_RGB, JCS_YCbCr, 2, 2, false, false, 0};
    const Bytes jpeg = CodecSamples::jpeg(imageFor(layout), layout);
    // A marker segment's 16-bit length counts its own two bytes, so 65533 is the largest payload.
    // 32 of them come to about 2 MB and must be read; the 300 below come to about 19.7 MB and must
    // be refused, so the reader's limit has to lie between the two.
    EXPECT_TRUE(CodecSamples::readAsOpenCVDecodes(HostileFiles::withMarkers(jpeg, 65533, 32), dir.file("some.jpg")));
    HostileFiles::write(dir.file("many.jpg"), HostileFiles::withMarkers(jpeg, 65533, 300));
    ASSERT_FALSE(cv::imread(dir.file("many.jpg"), cv::IMREAD_COLOR).empty()) << "the fixture must be one OpenCV reads";
    EXPECT_TRUE(ImageRead().readImg(QString::fromStdString(dir.file("many.jpg"))).empty());
}
