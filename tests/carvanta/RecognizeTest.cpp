// Recognize end to end, through the public header alone: image pairs made
// in code, the host's record checked byte by byte at the offsets of its
// table, and every InstanceCounter count back where it was after each call.
#include "carvanta/Recognize.h"

#include "platform/Logger/Logger.h"
#include "support/CounterSnapshot.h"
#include "support/LayeredImageMaker.h"
#include "support/OverlayImageMaker.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QString>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <array>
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

std::u16string utf16(const std::string& path)
{
    return QString::fromStdString(path).toStdU16String();
}

const unsigned short* codeUnits(const std::u16string& text)
{
    return reinterpret_cast<const unsigned short*>(text.c_str());
}

using RecognizeCall = std::function<void(const unsigned short*, const unsigned short*, RecognizeResult*)>;

// One call on a record the host filled with its own bytes; the call must
// leave every counted class's count as it found it.
Bytes recognizeInto(const unsigned short* path1, const unsigned short* path2,
                    const RecognizeCall& call = Recognize)
{
    RecognizeResult record;
    std::memset(&record, hostByte, sizeof record);
    const CounterSnapshot snapshot;
    call(path1, path2, &record);
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
    Bytes bytes;
    std::memcpy(bytes.data(), &record, recordSize);
    return bytes;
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

INSTANTIATE_TEST_SUITE_P(
    Rejected, RecognizeImagePair,
    testing::Values(
        // Identifier and weight are read for an image whose label is not
        // "8.3", never for one of the wrong size.
        PairCase{"image 1 wrong size, image 2 label not read", [] { return wrongSize(overlay1()); },
                 [] { return LayeredImageMaker().overlay(overlay2().label("8.1")).image(); },
                 rejected(-1, -1, -1), rejected(4711, 83, -2)},
        // Image 2 reports nothing that was read from image 1.
        PairCase{"image 2 wrong size after a read image 1",
                 [] { return LayeredImageMaker().overlay(overlay1().label("8.1")).image(); },
                 [] { return wrongSize(overlay2()); }, rejected(1234, 56, -2), rejected(-1, -1, -1)}));

TEST_P(RecognizeImagePair, FillsEveryFieldOfTheRecord)
{
    const PairCase& c = GetParam();
    const ImagePair pair(c.image1(), c.image2());
    expectRecord(pair.recognize(), filledRecord(c.expected1, c.expected2));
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
    const CounterSnapshot snapshot;
    Recognize(codeUnits(name1), codeUnits(name2), nullptr);
    EXPECT_TRUE(snapshot.unchanged()) << snapshot.describeChanges();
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
        RecognizeResult record;
        std::memset(&record, hostByte, sizeof record);
        EXPECT_EQ(fill(&record), recordSize);
        Bytes bytes;
        std::memcpy(bytes.data(), &record, recordSize);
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

    const ImagePair pair(wrongSize(overlay1()), LayeredImageMaker().overlay(overlay2().label("8.1")).image());
    const Bytes expected = filledRecord(rejected(-1, -1, -1), rejected(4711, 83, -2));
    expectRecord(pair.recognize(recognizeFromC99), expected);
    expectRecord(pair.recognize(recognizeFromC11), expected);
}
