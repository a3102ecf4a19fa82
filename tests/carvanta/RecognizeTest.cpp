// Recognize end to end, through the public header alone: image pairs made
// in code, the host's record checked byte by byte at the offsets of its
// table, and every InstanceCounter count back where it was after each call.
#include "carvanta/Recognize.h"

#include "platform/Logger/Logger.h"
#include "samples/LayeredImageMaker.h"
#include "samples/OverlayImageMaker.h"
#include "samples/HostileFiles.h"
#include "samples/TempDir.h"
#include "samples/TiffWriter.h"
#include "support/CountedRecognize.h"
#include "support/Utf16Path.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>
#include <ostream>
#include <string>
#include <vector>

extern "C" {
size_t fillRecordFromC99(RecognizeResult* record);
size_t fillRecordFromC11(RecognizeResult* record);
void recognizeFromC99(const unsigned short* path1, const unsigned short* path2, RecognizeResult* result);
void recognizeFromC11(const unsigned short* path1, const unsigned short* path2, RecognizeResult* result);
}

using Utf16Path::codeUnits;
using Utf16Path::utf16;

namespace
{
const std::size_t recordSize = 148;
using Bytes = std::array<unsigned char, recordSize>;

// What the host put into its record before the call.
const unsigned char hostByte = 0xA5;

struct PointValues
{
    double x;
    double y;
    std::int32_t confidence;
};

struct ImageValues
{
    PointValues points[3]; // skin, fat, meat
    std::int32_t id;
    std::int32_t weight;
    std::int32_t status;
};

// One field of the host's table.
struct Field
{
    std::string name;
    std::size_t offset;
    bool isDouble;

    std::size_t width() const { return isDouble ? 8 : 4; }
};

const std::vector<Field>& recordFields()
{
    static const std::vector<Field> fields = [] {
        std::vector<Field> table;
        const char* const pointNames[] = {"skin", "fat", "meat"};
        for (int image = 0; image < 2; ++image) {
            for (int point = 0; point < 3; ++point) {
                const std::string name = "image " + std::to_string(image + 1) + " " + pointNames[point];
                const std::size_t offset = 60 * image + 20 * point;
                table.push_back({name + " x", offset, true});
                table.push_back({name + " y", offset + 8, true});
                table.push_back({name + " confidence", offset + 16, false});
            }
        }
        table.push_back({"flag", 120, false});
        table.push_back({"image 1 identifier", 124, false});
        table.push_back({"image 2 identifier", 128, false});
        table.push_back({"image 1 weight", 132, false});
        table.push_back({"image 2 weight", 136, false});
        table.push_back({"image 1 status code", 140, false});
        table.push_back({"image 2 status code", 144, false});
        return table;
    }();
    return fields;
}

// The bytes are little-endian, as the machine's own.
template <class T>
void put(Bytes& bytes, std::size_t offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

std::string fieldValue(const Bytes& bytes, const Field& field)
{
    if (field.isDouble) {
        double value;
        std::memcpy(&value, bytes.data() + field.offset, sizeof value);
        return std::to_string(value);
    }
    std::int32_t value;
    std::memcpy(&value, bytes.data() + field.offset, sizeof value);
    return std::to_string(value);
}

Bytes hostRecord()
{
    Bytes bytes;
    bytes.fill(hostByte);
    return bytes;
}

void putImage(Bytes& bytes, int index, const ImageValues& image)
{
    for (int point = 0; point < 3; ++point) {
        const std::size_t offset = 60 * index + 20 * point;
        put(bytes, offset, image.points[point].x);
        put(bytes, offset + 8, image.points[point].y);
        put(bytes, offset + 16, image.points[point].confidence);
    }
    put(bytes, 124 + 4 * index, image.id);
    put(bytes, 132 + 4 * index, image.weight);
    put(bytes, 140 + 4 * index, image.status);
}

Bytes filledRecord(const ImageValues& image1, const ImageValues& image2)
{
    Bytes bytes = hostRecord();
    putImage(bytes, 0, image1);
    putImage(bytes, 1, image2);
    put(bytes, 120, std::int32_t{1});
    return bytes;
}

// A failed analysis writes the flag -1 and leaves the other 144 bytes.
Bytes failedRecord()
{
    Bytes bytes = hostRecord();
    put(bytes, 120, std::int32_t{-1});
    return bytes;
}

void expectRecord(const Bytes& actual, const Bytes& expected)
{
    for (const Field& field : recordFields()) {
        EXPECT_EQ(std::memcmp(actual.data() + field.offset, expected.data() + field.offset, field.width()), 0)
            << field.name << ": " << fieldValue(actual, field) << ", expected " << fieldValue(expected, field);
    }
}

using RecognizeCall = CountedRecognize::Call;

Bytes bytesOf(const RecognizeResult& record)
{
    Bytes bytes;
    std::memcpy(bytes.data(), &record, recordSize);
    return bytes;
}

// One call on a record the host filled with its own bytes.
Bytes recognizeInto(const unsigned short* path1, const unsigned short* path2,
                    const RecognizeCall& call = Recognize)
{
    return bytesOf(CountedRecognize::call(path1, path2, hostByte, call));
}

// The images of the pairs, written as PNG so that every pixel stays.
class ImagePair
{
public:
    ImagePair(const cv::Mat& image1, const cv::Mat& image2)
        : path1(dir.file("image1.png")), path2(dir.file("zweites Bild \xC3\xA4 \xE7\x94\xBB.png"))
    {
        write(path1, image1);
        write(path2, image2);
    }

    const std::string& first() const { return path1; }
    const std::string& second() const { return path2; }

    Bytes recognize(const RecognizeCall& call = Recognize) const
    {
        const std::u16string name1 = utf16(path1);
        const std::u16string name2 = utf16(path2);
        return recognizeInto(codeUnits(name1), codeUnits(name2), call);
    }

private:
    static void write(const std::string& path, const cv::Mat& image)
    {
        ASSERT_TRUE(cv::imwrite(path, image)) << path;
    }

    TempDir dir;
    std::string path1;
    std::string path2;
};

// The overlays of the two images when a case does not say otherwise.
OverlayImageMaker overlay1()
{
    return OverlayImageMaker().identifier("1234").weight("56");
}

OverlayImageMaker overlay2()
{
    return OverlayImageMaker().identifier("4711").weight("83");
}

cv::Mat layered1()
{
    return LayeredImageMaker().overlay(overlay1()).image();
}

cv::Mat layered2(const LayeredImageMaker& scene = LayeredImageMaker())
{
    return LayeredImageMaker(scene).overlay(overlay2()).image();
}

// An image that is not 800 x 600, with a readable overlay all the same.
cv::Mat wrongSize(const OverlayImageMaker& overlay)
{
    return OverlayImageMaker(overlay).size(640, 480).image();
}

// A rejected image reports -1.0, -1.0, -1 for every point.
ImageValues rejected(std::int32_t id, std::int32_t weight, std::int32_t status)
{
    return {{{-1.0, -1.0, -1}, {-1.0, -1.0, -1}, {-1.0, -1.0, -1}}, id, weight, status};
}
}

namespace
{
struct PairCase
{
    const char* title;
    std::function<cv::Mat()> image1;
    std::function<cv::Mat()> image2;
    ImageValues expected1;
    ImageValues expected2;

    friend void PrintTo(const PairCase& c, std::ostream* os) { *os << c.title; }
};

class RecognizeImagePair : public testing::TestWithParam<PairCase>
{
};
}

// The points follow from the layered scenes (the measuring chain's tests
// derive them step by step). The cut-out of the measured area starts at the
// skin row: offset (168, 112). In it the skin is found at (151, 1); the fat
// at the top of the second of the lines at rows 30, 60 and 75; the meat of
// the centred region at (238, 259), where its top is deepest once the outer
// 22 columns are left out: 200 + (238 - 120)^2 / 235. In image 2 the skin
// and fat take the meat's column; in image 1, which has no meat search, the
// skin takes the fat's. A found point has confidence 100 (every loop stops
// at its first find), a point not found 0 and, when not moved, (-1, -1).
// Which rows the fat lines give depends on OpenCV's blur and Canny: the
// test LayeredScene below checks that against OpenCV's own output.
namespace
{
ImageValues measured1(std::int32_t id, std::int32_t weight, std::int32_t status)
{
    return {{{319, 113, 100}, {319, 172, 100}, {-1, -1, 0}}, id, weight, status};
}

ImageValues measured2(std::int32_t id, std::int32_t weight, std::int32_t status)
{
    return {{{406, 113, 100}, {406, 172, 100}, {406, 371, 100}}, id, weight, status};
}
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, RecognizeImagePair,
    testing::Values(
        PairCase{"both accepted", layered1, [] { return layered2(); }, measured1(1234, 56, 1),
                 measured2(4711, 83, 1)},
        PairCase{"image 1 wrong size", [] { return wrongSize(overlay1()); }, [] { return layered2(); },
                 rejected(-1, -1, -1), measured2(4711, 83, 1)},
        // Image 2 reports nothing that was read from image 1.
        PairCase{"image 2 wrong size after a measured image 1", layered1, [] { return wrongSize(overlay2()); },
                 measured1(1234, 56, 1), rejected(-1, -1, -1)},
        // Identifier and weight are read for an image whose label is not
        // "8.3", never for one of the wrong size.
        PairCase{"label not read", [] { return LayeredImageMaker().overlay(overlay1().label("8.1")).image(); },
                 [] { return layered2(); }, rejected(1234, 56, -2), measured2(4711, 83, 1)},
        PairCase{"image 1 wrong size, image 2 label not read", [] { return wrongSize(overlay1()); },
                 [] { return LayeredImageMaker().overlay(overlay2().label("8.1")).image(); },
                 rejected(-1, -1, -1), rejected(4711, 83, -2)},
        PairCase{"image 2 wrong size after a read image 1",
                 [] { return LayeredImageMaker().overlay(overlay1().label("8.1")).image(); },
                 [] { return wrongSize(overlay2()); }, rejected(1234, 56, -2), rejected(-1, -1, -1)},
        // The points stay: the code is positive.
        PairCase{"identifier missing", layered1,
                 [] { return LayeredImageMaker().overlay(overlay2().identifier("0")).image(); },
                 measured1(1234, 56, 1), measured2(0, 83, 10)},
        PairCase{"weight missing", layered1, [] { return LayeredImageMaker().overlay(overlay2().weight("")).image(); },
                 measured1(1234, 56, 1), measured2(4711, -1, 11)},
        // A missing identifier wins over a missing weight.
        PairCase{"identifier and weight 0",
                 [] { return LayeredImageMaker().overlay(overlay1().identifier("0").weight("0")).image(); },
                 [] { return layered2(); }, measured1(0, 0, 10), measured2(4711, 83, 1)},
        // Every pass runs, 34 down to 2, without a fat point: it takes the
        // meat's column 238 but keeps y -1, and is reported unshifted.
        PairCase{"no fat line", layered1, [] { return layered2(LayeredImageMaker().withoutFatLines()); },
                 measured1(1234, 56, 1),
                 {{{406, 113, 100}, {238, -1, 0}, {406, 371, 100}}, 4711, 83, 1}},
        // Columns 170..280 hold no region spanning the middle band: only the
        // second meat list, at 90, takes the single region; without its outer
        // columns its top is deepest at column 269: 220 + 69^2 / 137 = 254.
        PairCase{"meat off centre", layered1,
                 [] { return layered2(LayeredImageMaker().meat({338, 448, 368, 332, 137, 512})); },
                 measured1(1234, 56, 1), {{{437, 113, 100}, {437, 172, 100}, {437, 366, 100}}, 4711, 83, 1}},
        // Both meat lists search in vain; the skin then takes the fat's column.
        PairCase{"no meat", layered1, [] { return layered2(LayeredImageMaker().withoutMeat()); },
                 measured1(1234, 56, 1), {{{319, 113, 100}, {319, 172, 100}, {-1, -1, 0}}, 4711, 83, 1}}));

TEST_P(RecognizeImagePair, FillsEveryFieldOfTheRecord)
{
    const PairCase& c = GetParam();
    const ImagePair pair(c.image1(), c.image2());
    expectRecord(pair.recognize(), filledRecord(c.expected1, c.expected2));
}

// The pair carvanta-make-sample writes, stored as lossless TIFF (in strips
// as OpenCV writes it, and in tiles) and as lossless WebP: the same pixels
// give the record of the PNG pair, byte for byte.
TEST(Recognize, LosslessTiffAndWebpPairsGiveThePngPairsRecord)
{
    TempDir dir;
    const cv::Mat image = LayeredImageMaker().image();
    const auto recordOf = [&](const std::string& name, const std::function<void(const std::string&)>& write) {
        const std::string path1 = dir.file("1 " + name);
        const std::string path2 = dir.file("2 " + name);
        write(path1);
        write(path2);
        return recognizeInto(codeUnits(utf16(path1)), codeUnits(utf16(path2)));
    };
    const auto written = [&image](const std::vector<int>& options) {
        return [&image, options](const std::string& path) { ASSERT_TRUE(cv::imwrite(path, image, options)) << path; };
    };
    const Bytes png = recordOf("sample.png", written({}));
    expectRecord(png, filledRecord(measured1(1234, 56, 1), measured2(1234, 56, 1)));
    expectRecord(recordOf("sample.tif", written({})), png);
    expectRecord(recordOf("tiles.tif",
                          [&image](const std::string& path) {
                              HostileFiles::write(path,
                                                  TiffWriter::write(image, {8, PHOTOMETRIC_MINISBLACK,
                                                                            COMPRESSION_ADOBE_DEFLATE, false, 64, 0}));
                          }),
                 png);
    expectRecord(recordOf("sample.webp", written({cv::IMWRITE_WEBP_QUALITY, 101})), png);
}

namespace
{
struct FailureCase
{
    const char* title;
    // Given the paths of a readable pair, the two names passed.
    std::function<std::vector<std::u16string>(const ImagePair&)> names;
    bool nullPath1;
    bool nullPath2;

    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.title; }
};

class RecognizeFailure : public testing::TestWithParam<FailureCase>
{
};

std::vector<std::u16string> namesOf(const std::string& path1, const std::string& path2)
{
    return {utf16(path1), utf16(path2)};
}
}

INSTANTIATE_TEST_SUITE_P(
    Analysis, RecognizeFailure,
    testing::Values(
        FailureCase{"image 1 missing",
                    [](const ImagePair& p) { return namesOf(p.first() + ".missing", p.second()); }, false, false},
        FailureCase{"image 2 missing",
                    [](const ImagePair& p) { return namesOf(p.first(), p.second() + ".missing"); }, false, false},
        FailureCase{"image 2 not an image", [](const ImagePair& p) { return namesOf(p.first(), p.first() + ".txt"); },
                    false, false},
        FailureCase{"both paths NULL", [](const ImagePair& p) { return namesOf("", ""); }, true, true},
        FailureCase{"path 2 NULL", [](const ImagePair& p) { return namesOf(p.first(), ""); }, false, true},
        FailureCase{"both paths empty", [](const ImagePair& p) { return namesOf("", ""); }, false, false}));

TEST_P(RecognizeFailure, WritesOnlyTheFlagMinusOne)
{
    const FailureCase& c = GetParam();
    const ImagePair pair(wrongSize(overlay1()), wrongSize(overlay2()));
    {
        std::FILE* text = std::fopen((pair.first() + ".txt").c_str(), "w");
        ASSERT_NE(text, nullptr);
        std::fputs("no image", text);
        std::fclose(text);
    }
    const std::vector<std::u16string> names = c.names(pair);
    const Bytes bytes = recognizeInto(c.nullPath1 ? nullptr : codeUnits(names[0]),
                                      c.nullPath2 ? nullptr : codeUnits(names[1]));
    expectRecord(bytes, failedRecord());
}

TEST(Recognize, LeavesANullRecordAlone)
{
    const ImagePair pair(wrongSize(overlay1()), wrongSize(overlay2()));
    const std::u16string name1 = utf16(pair.first());
    const std::u16string name2 = utf16(pair.second());
    CountedRecognize::countedCall(codeUnits(name1), codeUnits(name2), nullptr);
}

namespace
{
// A log sink that throws, standing in for OpenCV or Qt throwing in the
// middle of the analysis.
class ThrowingLogSink
{
public:
    explicit ThrowingLogSink(std::function<void()> raise)
    {
        previous = Logger::setSink([this, raise](const LogRecord&) {
            ++raised;
            raise();
        });
    }
    ~ThrowingLogSink() { Logger::setSink(previous); }
    ThrowingLogSink(const ThrowingLogSink&) = delete;
    ThrowingLogSink& operator=(const ThrowingLogSink&) = delete;

    int raised = 0;

private:
    Logger::Sink previous;
};

struct ThrowCase
{
    const char* title;
    std::function<void()> raise;
    // Image 1 missing fails inside a run; image 1 of the wrong size logs
    // while its result is built.
    bool missingFile;

    friend void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.title; }
};

class RecognizeThrow : public testing::TestWithParam<ThrowCase>
{
};
}

INSTANTIATE_TEST_SUITE_P(
    Boundary, RecognizeThrow,
    testing::Values(ThrowCase{"OpenCV error in a run", [] { throw cv::Exception(-5, "raised", "f", "file", 1); }, true},
                    ThrowCase{"allocation failure in a run", [] { throw std::bad_alloc(); }, true},
                    ThrowCase{"OpenCV error building a result",
                              [] { throw cv::Exception(-5, "raised", "f", "file", 1); }, false},
                    ThrowCase{"foreign exception building a result", [] { throw 42; }, false}));

TEST_P(RecognizeThrow, StopsAtTheBoundaryWithTheFlagMinusOne)
{
    const ThrowCase& c = GetParam();
    const ImagePair pair(wrongSize(overlay1()), wrongSize(overlay2()));
    const std::u16string name1 = utf16(c.missingFile ? pair.first() + ".missing" : pair.first());
    const std::u16string name2 = utf16(pair.second());
    Bytes bytes;
    {
        const ThrowingLogSink sink(c.raise);
        bytes = recognizeInto(codeUnits(name1), codeUnits(name2));
        EXPECT_EQ(sink.raised, 1);
    }
    expectRecord(bytes, failedRecord());
}

// The header as a C host compiles it: the same layout, and the functions
// reached by their plain names.
TEST(RecognizeHeader, GivesCTheSameRecordAndFunctions)
{
    for (auto fill : {fillRecordFromC99, fillRecordFromC11}) {
        RecognizeResult record = CountedRecognize::hostRecord(hostByte);
        EXPECT_EQ(fill(&record), recordSize);
        const Bytes bytes = bytesOf(record);
        Bytes expected = hostRecord();
        for (int image = 0; image < 2; ++image) {
            ImageValues values{};
            for (int point = 0; point < 3; ++point) {
                const double x = 100 * image + 10 * point + 1;
                values.points[point] = {x, x + 0.5, static_cast<std::int32_t>(x) + 2};
            }
            values.id = 21 + image;
            values.weight = 31 + image;
            values.status = 41 + image;
            putImage(expected, image, values);
        }
        put(expected, 120, std::int32_t{7});
        expectRecord(bytes, expected);
    }

    const ImagePair pair(layered1(), layered2());
    const Bytes expected = filledRecord(measured1(1234, 56, 1), measured2(4711, 83, 1));
    expectRecord(pair.recognize(recognizeFromC99), expected);
    expectRecord(pair.recognize(recognizeFromC11), expected);
}

namespace
{
// The rows above 0.325 of the cut-out's height in which OpenCV's Canny marks
// an edge of the skin/fat list's blur difference, away from the side columns.
std::vector<int> edgeRowsInTheFatBand(const LayeredImageMaker& scene, int threshold)
{
    const cv::Mat cutOut = scene.image()(cv::Rect(168, 112, 302, 413)).clone();
    cv::Mat large, small, difference, edges;
    cv::GaussianBlur(cutOut, large, cv::Size(3, 17), 0, 0);
    cv::GaussianBlur(cutOut, small, cv::Size(1, 5), 0, 0);
    cv::subtract(small, large, difference);
    cv::Canny(difference, edges, threshold, 3 * threshold, 3);
    std::vector<int> rows;
    for (int row = 0; row < 134; ++row) {
        if (cv::countNonZero(edges(cv::Rect(5, row, 292, 1))) > 0) {
            rows.push_back(row);
        }
    }
    return rows;
}
}

// The fat rows of the expected records rest on this: each 3-row line gives
// edges on its top and bottom rows only, at the start threshold and at the
// lowest, and a scene without lines gives none at any threshold.
TEST(LayeredScene, FatLinesGiveOpenCVEdgesOnTheirTopAndBottomRows)
{
    for (int threshold : {34, 2}) {
        EXPECT_EQ(edgeRowsInTheFatBand(LayeredImageMaker(), threshold), (std::vector<int>{30, 32, 60, 62, 75, 77}))
            << threshold;
        EXPECT_TRUE(edgeRowsInTheFatBand(LayeredImageMaker().withoutFatLines(), threshold).empty()) << threshold;
    }
}
