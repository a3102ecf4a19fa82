#include "lumivex/Capture/CaptureFromFlirCSV.h"
#include "lumivex/Capture/CsvNumber.h"
#include "lumivex/Capture/DecodeLimit.h"
#include "lumivex/Capture/ImageRead.h"
#include "lumivex/Capture/LinePieceReader.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "samples/CounterSnapshot.h"
#include "samples/HostileFiles.h"
#include "samples/TempDir.h"
#include "support/NamedByTitle.h"
#include "support/PixelCompare.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTextStream>

#include <opencv2/core.hpp>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
const QString unitName = "18CaptureFromFlirCSV: ";

QString readError(const std::string& path)
{
    return unitName + "Error from CaptureFromFlirCSV::getFrame(): Cannot read from CSV file " +
           QString::fromStdString(path);
}

QString notFound(const std::string& path)
{
    return unitName + "Error from CaptureFromFlirCSV::getFrame(): Cannot find CSV file " +
           QString::fromStdString(path);
}

// Built from unitName, which must stay above it: constants at namespace scope that need code to
// run are initialized in the order of their definitions in the file.
const QString allLoaded = unitName + "All files has been loaded";

void writeBytes(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps "\r\n" and NUL bytes as given, and the length comes from the string, not
    // from a first NUL. The temporary stream closes at the end of the statement, so the bytes are
    // in the file before a source opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The text in UTF-16 or UTF-32 with its byte-order mark.
std::string encodedWithMark(const std::string& ascii, int unitBytes, bool bigEndian)
{
    std::string out;
    auto put = [&](unsigned int code) {
        for (int i = 0; i < unitBytes; ++i) {
            // Little-endian puts the low byte first, big-endian the high byte. For the mark 0xFEFF
            // in two bytes that gives FF FE or FE FF; in four little-endian bytes, FF FE 00 00.
            const int shift = 8 * (bigEndian ? unitBytes - 1 - i : i);
            out += static_cast<char>((code >> shift) & 0xFF);
        }
    };
    put(0xFEFF);
    for (char c : ascii) {
        put(static_cast<unsigned char>(c));
    }
    return out;
}

cv::Mat rowsOf(std::initializer_list<std::initializer_list<int>> rows)
{
    // The first row sets the width, so rows must not be empty and the others must have as many
    // values: a longer one would write past its row, a shorter one would leave pixels unset.
    cv::Mat m(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()), CV_8UC1);
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (int v : row) {
            m.at<uchar>(r, c++) = static_cast<uchar>(v);
        }
        ++r;
    }
    return m;
}

// One read of a source: a frame with its pixels, a read error, or the end.
struct Read
{
    enum Kind
    {
        Frame,
        Error,
        End
    } kind;
    cv::Mat pixels;
};

Read frame(std::initializer_list<std::initializer_list<int>> rows)
{
    return Read{Read::Frame, rowsOf(rows)};
}

const Read error{Read::Error, cv::Mat()};
const Read end{Read::End, cv::Mat()};

// With minValue 0 and maxValue 40: 0, 10, 20, 30 and 40 give 0, 63, 127, 191
// and 255.
struct FramingCase
{
    const char* title;
    std::string bytes;
    int width;
    int height;
    // Needs at least one entry, because expectReads() repeats the last.
    std::vector<Read> reads;

    friend void PrintTo(const FramingCase& c, std::ostream* os) { *os << c.title; }
};

class CsvFraming : public testing::TestWithParam<FramingCase>
{
};

// Makes two frames at 2 x 2. A pixel is value * 255 / 40 cut to a whole number: 10 gives 63.75 and
// so 63, 20 gives 127.5 and so 127.
const std::string twoFrames = "10;20\n30;40\n40;30\n20;10\n";


// After the listed reads, every further read answers as the last one did.
void expectReads(CaptureFromFlirCSV& source, const std::string& path, std::vector<Read> reads)
{
    // Frames are named after the file alone. Without a slash rfind gives npos, and npos + 1 wraps
    // to 0, which keeps the whole path.
    const std::string name = path.substr(path.rfind('/') + 1);
    reads.push_back(reads.back());
    int frames = 0;
    for (std::size_t i = 0; i < reads.size(); ++i) {
        SCOPED_TRACE("read " + std::to_string(i));
        ImgOpenCV* got = source.getFrame();
        if (reads[i].kind == Read::Frame) {
            // The status is not checked after a good frame, because an earlier error stays in it.
            // A failed ASSERT leaves this function, not the calling test.
            ASSERT_NE(got, nullptr) << source.getStatusMessage().toStdString();
            EXPECT_TRUE(PixelCompare::samePixels(*got->getDataConst(), reads[i].pixels));
            EXPECT_EQ(got->getName(), name + "-" + std::to_string(frames++));
            continue;
        }
        EXPECT_EQ(got, nullptr);
        if (reads[i].kind == Read::Error) {
            EXPECT_EQ(source.getStatus(), UnitStatusError);
            EXPECT_EQ(source.getStatusMessage(), readError(path));
        } else {
            EXPECT_EQ(source.getStatus(), UnitStatusEndOfInput);
            EXPECT_EQ(source.getStatusMessage(), allLoaded);
        }
    }
}
}

TEST_P(CsvFraming, ReadsFrameByFrame)
{
    const FramingCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("export.csv");
    writeBytes(path, c.bytes);
    CaptureFromFlirCSV source(QString::fromStdString(path), 0, 40, c.width, c.height);
    expectReads(source, path, c.reads);
}

INSTANTIATE_TEST_SUITE_P(
    Files, CsvFraming,
    testing::Values(
        FramingCase{"EmptyFileEndsAtOnce", "", 2, 2, {end}},
        FramingCase{"TwoFramesThenTheEnd", twoFrames, 2, 2,
                    {frame({{63, 127}, {191, 255}}), frame({{255, 191}, {127, 63}}), end}},
        FramingCase{"ALineLeftOverIsAReadErrorThenTheEnd", twoFrames + "10;10\n", 2, 2,
                    {frame({{63, 127}, {191, 255}}), frame({{255, 191}, {127, 63}}), error, end}},
        FramingCase{"CarriageReturnsBeforeLineFeedsAreDropped", "10;20\r\n30;40\r\n", 2, 2,
                    {frame({{63, 127}, {191, 255}}), end}},
        FramingCase{"LastLineWithoutLineFeed", "10;20\n30;40", 2, 2, {frame({{63, 127}, {191, 255}}), end}},
        // readLine ends a line at "\n" alone: a lone "\r" is a character of its cell.
        FramingCase{"LoneCarriageReturnIsNoLineEnd", "10\r20;30\n40;40\n", 2, 1,
                    {frame({{0, 191}}), frame({{255, 255}}), end}},
        FramingCase{"ExtraCellsAndTrailingSeparatorsAreIgnored", "10;20;30;40\n30;40;\n", 2, 2,
                    {frame({{63, 127}, {191, 255}}), end}},
        FramingCase{"DecimalCommaEmptyAndTextCells", "20,5;;abc;1,2,3\n", 4, 1, {frame({{130, 0, 0, 0}}), end}},
        FramingCase{"BlankLineIsARowOfOneEmptyCell", "\n10\n", 1, 2, {frame({{0}, {63}}), end}},
        FramingCase{"BlankLineFailsAWiderFrameAndTheNextStaysInStep", "\n10;20\n30;40\n40;40\n", 2, 2,
                    {error, frame({{191, 255}, {255, 255}}), end}},
        FramingCase{"ShortLineFailsItsFrameAndTheNextStaysInStep", "10;20\n30\n40;40\n10;10\n", 2, 2,
                    {error, frame({{255, 255}, {63, 63}}), end}},
        FramingCase{"Utf8ByteOrderMark", "\xEF\xBB\xBF" "10;20\n30;40\n", 2, 2,
                    {frame({{63, 127}, {191, 255}}), end}},
        FramingCase{"Utf16LittleEndianByteOrderMark", encodedWithMark("10;20\r\n30;40\r\n", 2, false), 2, 2,
                    {frame({{63, 127}, {191, 255}}), end}},
        FramingCase{"Utf16BigEndianByteOrderMark", encodedWithMark("10;20\n30;40\n", 2, true), 2, 2,
                    {frame({{63, 127}, {191, 255}}), end}},
        FramingCase{"Utf32ByteOrderMark", encodedWithMark("10;20\n30;40\n", 4, false), 2, 2,
                    {frame({{63, 127}, {191, 255}}), end}},
        FramingCase{"ZeroWidthStillTakesItsLines", "1\n2\n3\n", 0, 2, {error, error, end}},
        FramingCase{"NegativeWidthIsRefused", "1\n", -3, 1, {error, end}},
        FramingCase{"ZeroHeightNeverReads", "10;20\n", 2, 0, {error}},
        FramingCase{"NegativeHeightNeverReads", "10;20\n", 2, -1, {error}}),
    NamedByTitle());

namespace
{
struct PixelCase
{
    const char* value;
    int min;
    int max;
    int pixel;
};

std::ostream& operator<<(std::ostream& os, const PixelCase& c)
{
    return os << '"' << c.value << "\" in [" << c.min << ", " << c.max << "]";
}

class CompPixel : public testing::TestWithParam<PixelCase>
{
};
}

TEST_P(CompPixel, ClampsAndScalesByTheMaximum)
{
    const PixelCase& c = GetParam();
    EXPECT_EQ(static_cast<int>(ImageRead().compPixel(c.value, c.min, c.max)), c.pixel);
}

// The scale starts at 0 and not at the minimum: 20 in [20, 40] gives 20 * 255 / 40 = 127.5, so
// 127. With maximum 40, -0.2 gives -1.275, cut to -1, whose low 8 bits are 255. With maximum 1,
// -100 gives -25500, and adding 100 * 256 leaves 100; -200 gives -51000, which 16 bits cannot
// hold, so 0. The empty cell in [-20, -10] is clamped to -10, and -10 * 255 / -10 is 255.
INSTANTIATE_TEST_SUITE_P(
    Values, CompPixel,
    testing::Values(
        // Clamped below the minimum and above the maximum; the bounds themselves scale.
        PixelCase{"19.9", 20, 40, 0}, PixelCase{"20", 20, 40, 127}, PixelCase{"30.5", 20, 40, 194},
        PixelCase{"40", 20, 40, 255}, PixelCase{"40.1", 20, 40, 255}, PixelCase{"10", 0, 40, 63},
        PixelCase{"40", 0, 40, 255},
        // The decimal comma, white space, exponents and what is no number.
        PixelCase{"23,5", 0, 40, 149}, PixelCase{"23.5", 0, 40, 149}, PixelCase{" 23,5 ", 0, 40, 149},
        PixelCase{"2.35e1", 0, 40, 149}, PixelCase{"", 0, 40, 0}, PixelCase{"warm", 0, 40, 0},
        PixelCase{"1,2,3", 0, 40, 0}, PixelCase{"inf", 0, 40, 0}, PixelCase{"nan", 0, 40, 0},
        PixelCase{"1e999", 0, 40, 0},
        // A cell that is no number is 0, which a negative maximum clamps to 255.
        PixelCase{"", -20, -10, 255},
        // Negative products keep their low 8 bits; past 16 bits they give 0.
        PixelCase{"-0.2", -10, 40, 255}, PixelCase{"-100", -1000, 1, 100}, PixelCase{"-200", -1000, 1, 0},
        // A maximum of 0 divides by 0: no number, so 0.
        PixelCase{"0", -5, 0, 0}, PixelCase{"-3", -5, 0, 0}));

TEST(ReadFlirCSV, WiderTypesGetTheFirstBytesOfEachRow)
{
    QByteArray text("10;40;20\n30;0;40\n");
    QTextStream stream(&text);
    const cv::Mat m = ImageRead().readFlirCSV(&stream, 2, 3, CV_16UC1, 0, 40);
    ASSERT_EQ(m.type(), CV_16UC1);
    ASSERT_EQ(m.size(), cv::Size(3, 2));
    const uchar* first = m.ptr<uchar>(0);
    const uchar* second = m.ptr<uchar>(1);
    // A row of three 16-bit pixels has six bytes. The cells fill one byte each from the left,
    // 10;40;20 as 63, 255, 127, and the other three bytes are 0.
    EXPECT_EQ(std::vector<int>(first, first + 6), (std::vector<int>{63, 255, 127, 0, 0, 0}));
    EXPECT_EQ(std::vector<int>(second, second + 6), (std::vector<int>{191, 0, 255, 0, 0, 0}));
}

TEST(ReadFlirCSV, WithoutStreamOrRowsNothingIsRead)
{
    EXPECT_TRUE(ImageRead().readFlirCSV(nullptr, 2, 2, CV_8UC1, 0, 40).empty());
    QByteArray text("10;20\n");
    QTextStream stream(&text);
    EXPECT_TRUE(ImageRead().readFlirCSV(&stream, 0, 2, CV_8UC1, 0, 40).empty());
    // With zero rows the stream has not moved: its first line is still there.
    EXPECT_EQ(stream.readLine(), "10;20");
}

TEST(CaptureFromFlirCSV, FillFrameAndGetFrameShareOneNumbering)
{
    TempDir dir;
    const std::string path = dir.file("shared.csv");
    writeBytes(path, twoFrames);
    CaptureFromFlirCSV source(QString::fromStdString(path), 0, 40, 2, 2);

    ImgOpenCV target;
    CounterSnapshot counts;
    ASSERT_TRUE(source.fillFrame(&target));
    EXPECT_TRUE(counts.unchanged()) << "fillFrame makes no frame: " << counts.describeChanges();
    EXPECT_EQ(target.getName(), "shared.csv-0");
    EXPECT_TRUE(PixelCompare::samePixels(*target.getDataConst(), rowsOf({{63, 127}, {191, 255}})));

    ImgOpenCV* got = source.getFrame();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->getName(), "shared.csv-1");
    EXPECT_FALSE(source.fillFrame(&target));
    EXPECT_EQ(source.getStatusMessage(), allLoaded);
    EXPECT_EQ(target.getName(), "shared.csv-0") << "the end copies nothing";
}

TEST(CaptureFromFlirCSV, EveryFrameLandsInTheSameImageAndAnErrorStaysSticky)
{
    TempDir dir;
    const std::string path = dir.file("sticky.csv");
    writeBytes(path, "10;20\n30\n" + twoFrames);
    CaptureFromFlirCSV source(QString::fromStdString(path), 0, 40, 2, 2);

    EXPECT_EQ(source.getFrame(), nullptr);
    ImgOpenCV* first = source.getFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "sticky.csv-0") << "a failed frame takes no number";
    // The good read did not clear the status. A caller must judge a read by the returned pointer,
    // not by getStatus().
    EXPECT_EQ(source.getStatus(), UnitStatusError);
    EXPECT_EQ(source.getStatusMessage(), readError(path));
    // The same object comes back with a new name and new pixels, so a caller that wants to keep a
    // frame must copy it before the next read.
    EXPECT_EQ(source.getFrame(), first);
    EXPECT_EQ(first->getName(), "sticky.csv-1");
}

namespace
{
struct UnopenableCase
{
    const char* title;
    // Makes what stands at the path, inside the folder.
    std::string (*make)(const TempDir&);

    friend void PrintTo(const UnopenableCase& c, std::ostream* os) { *os << c.title; }
};

std::string made(const TempDir& dir, void (*make)(const std::string&))
{
    make(dir.file("thing.csv"));
    return dir.file("thing.csv");
}

class UnopenableCsv : public testing::TestWithParam<UnopenableCase>
{
};
}

// A FIFO must not block the constructor waiting for a writer.
TEST_P(UnopenableCsv, FailsEveryReadAndNeverEnds)
{
    TempDir dir;
    const std::string path = GetParam().make(dir);
    CaptureFromFlirCSV source(QString::fromStdString(path), 0, 40, 2, 2);
    ImgOpenCV target;
    // Repeated to show that the answer does not turn into the end of input: a loop that waits only
    // for UnitStatusEndOfInput would not stop on such a path.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(source.getFrame(), nullptr);
        EXPECT_FALSE(source.fillFrame(&target));
        EXPECT_EQ(source.getStatus(), UnitStatusError);
        EXPECT_EQ(source.getStatusMessage(), notFound(path));
    }
}

// Missing creates nothing, and Directory hands over the temporary folder itself. Opening a FIFO
// for reading normally waits for a writer, and a zero device never reaches an end, so a source has
// to refuse these before it reads.
INSTANTIATE_TEST_SUITE_P(
    Paths, UnopenableCsv,
    testing::Values(UnopenableCase{"Missing", [](const TempDir& d) { return d.file("none.csv"); }},
                    UnopenableCase{"Directory", [](const TempDir& d) { return d.path(); }},
                    UnopenableCase{"FifoWithoutWriter", [](const TempDir& d) { return made(d, HostileFiles::makeFifo); }},
                    UnopenableCase{"Socket", [](const TempDir& d) { return made(d, HostileFiles::makeSocket); }},
                    UnopenableCase{"LinkToCharacterDevice",
                                   [](const TempDir& d) { return made(d, HostileFiles::linkToZeroDevice); }}),
    NamedByTitle());

namespace
{
struct HostileCase
{
    const char* title;
    void (*make)(const std::string& path);
    int width;
    int height;
    std::vector<Read> reads;

    friend void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.title; }
};

class HostileCsv : public testing::TestWithParam<HostileCase>
{
};
}

// Lines far longer than a frame needs, and sizes that ask for gigabytes:
// each costs one frame and a small buffer, and reads on in step with the
// lines. The huge ones are sparse files.
TEST_P(HostileCsv, CostsOneFrameAndReadsOnInStep)
{
    const HostileCase& c = GetParam();
    TempDir dir;
    const std::string path = dir.file("hostile.csv");
    c.make(path);
    CaptureFromFlirCSV source(QString::fromStdString(path), 0, 40, c.width, c.height);
    expectReads(source, path, c.reads);
}

// 3LL << 30 is 3221225472 bytes; in a 32-bit int the shift would overflow. A cell of NUL bytes is
// no number, so its pixel is 0. In the repeated "1;" the first cell gives 255 / 40 = 6.4, so 6.
// The 50000 x 50000 frame and the tallest one use up both lines in one refused read, while the
// widest has height 1 and so fails once for each of its two lines.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileCsv,
    testing::Values(
        // One line and one cell of 3 GiB: its pixel, then the frame's second
        // line is missing.
        HostileCase{"ThreeGibibytesOfNulsInOneLine",
                    [](const std::string& p) { HostileFiles::writeSparse(p, 3LL << 30, ""); }, 1, 2, {error, end}},
        HostileCase{"BillionNulsThenALine",
                    [](const std::string& p) { HostileFiles::writeSparse(p, 1000000000, "\n10\n"); }, 1, 1,
                    {frame({{0}}), frame({{63}}), end}},
        HostileCase{"ThreeHundredMillionSeparators",
                    [](const std::string& p) { HostileFiles::writeRepeated(p, ";", 300000000, "\n20;30\n"); }, 2, 1,
                    {frame({{0, 0}}), frame({{127, 191}}), end}},
        HostileCase{"TwentyMillionCellsReadAsOnePixel",
                    [](const std::string& p) { HostileFiles::writeRepeated(p, "1;", 20000000, "\n20\n"); }, 1, 1,
                    {frame({{6}}), frame({{127}}), end}},
        // Beyond the decode limit: refused before any matrix, the frame's
        // lines (as many as there are) taken.
        HostileCase{"FiftyThousandSquaredOnTwelveBytes",
                    [](const std::string& p) { writeBytes(p, "10;20\n30;40\n"); }, 50000, 50000, {error, end}},
        HostileCase{"WidestIntOnOneLine", [](const std::string& p) { writeBytes(p, "10;20\n30;40\n"); },
                    2147483647, 1, {error, error, end}},
        HostileCase{"TallestIntOfOneColumn", [](const std::string& p) { writeBytes(p, "10\n20\n"); }, 1,
                    2147483647, {error, end}}),
    NamedByTitle());

TEST(CaptureFromFlirCSV, FramesBeyondTheDecodeLimitAreRefusedAndTheirLinesTaken)
{
    TempDir dir;
    const std::string path = dir.file("limit.csv");
    writeBytes(path, "10;20;30\n30;40;40\n40;30;20\n20;10;10\n10;10;10\n");
    const qint64 before = DecodeLimit::setMaxPixels(4);
    CaptureFromFlirCSV narrow(QString::fromStdString(path), 0, 40, 2, 2);
    CaptureFromFlirCSV wide(QString::fromStdString(path), 0, 40, 3, 2);
    std::vector<Read> narrowReads = {frame({{63, 127}, {191, 255}}), frame({{255, 191}, {127, 63}}), error, end};
    expectReads(narrow, path, narrowReads);
    expectReads(wide, path, {error, error, error, end});
    // The limit is not tied to a source, so it must be put back for the tests that follow. A
    // failed ASSERT inside expectReads() still returns here.
    DecodeLimit::setMaxPixels(before);
}

namespace
{
// Longer than the pieces a line is read in.
const int longRun = 3 * LinePieceReader::defaultPieceChars + 11;

std::string run(char c, int count = longRun)
{
    return std::string(static_cast<std::size_t>(count), c);
}
}

// A cell that the frame needs may be as long as its line: it is not held,
// yet it reads as toDouble reads the whole of it.
TEST(ReadFlirCSV, LongCellsReadAsTheirWholeText)
{
    // With L for longRun: "0," with L zeros and a 7 is 7e-(L + 1), which the exponent L + 1 brings
    // back to 7. A 1 with L zeros and e-(L - 1) is 10, and so is 1e with L zeros and a 1. Losing
    // count of digits between two pieces would shift these values. The spaces around 23,5 are
    // ignored, but those between 1 and 2 make the cell no number.
    const std::vector<std::string> cells = {
        run('0') + "1",
        run(' ') + "23,5" + run(' '),
        "1" + run(' ') + "2",
        "0," + run('0') + "7e" + std::to_string(longRun + 1),
        "1" + run('0') + "e-" + std::to_string(longRun - 1),
        "3" + run('0'),
        "-0,0" + run('0') + "1",
        "2" + run('5') + "e-" + std::to_string(longRun),
        "1e" + run('0') + "1",
        run('x'),
        run('.'),
    };
    for (const std::string& cell : cells) {
        SCOPED_TRACE(cell.substr(0, 12) + "..." + cell.substr(cell.size() - 12));
        // A string stream is read in pieces throughout (a small file, in one).
        QString text = QString::fromStdString(cell + ";30\n");
        QTextStream stream(&text);
        const cv::Mat m = ImageRead().readFlirCSV(&stream, 1, 2, CV_8UC1, -10, 40);
        ASSERT_FALSE(m.empty());
        EXPECT_EQ(static_cast<int>(m.at<uchar>(0, 0)),
                  static_cast<int>(ImageRead().compPixel(QString::fromStdString(cell), -10, 40)));
        EXPECT_EQ(static_cast<int>(m.at<uchar>(0, 1)), 191);
        EXPECT_TRUE(stream.atEnd());
    }
}

namespace
{
// toDouble's reading of a cell, as compPixel takes it: 0 where it finds no
// finite number.
double plainValue(QString text)
{
    bool isNumber = false;
    const double v = text.replace(',', '.').toDouble(&isNumber);
    return isNumber && std::isfinite(v) ? v : 0;
}

QString randomCell(std::mt19937& random)
{
    // 0 is in the list four times, so zeros at the start and end of a number are frequent. U+2212
    // is the minus sign and U+00A0 the no-break space.
    static const char16_t alphabet[] = u"0123456789000.,+-\u2212eE \t\u00a0x";
    // Less one for the closing zero of the literal, which must not get into a cell.
    const int letters = static_cast<int>(sizeof alphabet / sizeof alphabet[0]) - 1;
    QString cell;
    for (int i = static_cast<int>(random() % 14); i > 0; --i) {
        cell += QChar(alphabet[random() % letters]);
    }
    return cell;
}
}

// Against toDouble itself, on short cells of the characters that matter and
// on long numbers, each given in random stretches.
TEST(CsvNumber, ReadsEveryCellAsToDoubleDoes)
{
    std::mt19937 random(22);
    CsvNumber number;
    for (int i = 0; i < 30000; ++i) {
        QString cell = randomCell(random);
        if (i % 10 == 0) {
            const int lengths[] = {16, 400, 771, 772, 773, 801, 1500};
            cell = QString(lengths[random() % 7], QChar('0' + static_cast<int>(random() % 10))) + cell;
        }
        number.reset();
        for (int at = 0; at < cell.size();) {
            // At least 1 and at most what is left, so the loop moves on and stops exactly at the
            // end of the cell. An empty cell adds nothing, and value() must still give 0.
            const int stretch = 1 + static_cast<int>(random() % (cell.size() - at));
            number.add(QStringView(cell).mid(at, stretch));
            at += stretch;
        }
        // Compared exactly, without a tolerance, so the last bit must agree. NaN, which equals
        // nothing, cannot be expected here, since plainValue() turns it into 0.
        ASSERT_EQ(number.value(), plainValue(cell)) << cell.toStdString();
    }
}

// Lines skipped after a few pieces or none, among lines read whole, against
// readLine: the rest of a long line in a device is passed over in bytes, and
// the lines after it must start where readLine starts them, in UTF-8 with
// characters of several bytes and in UTF-16 (which has no single-byte line
// ends, so its lines are skipped by pieces).
TEST(LinePieceReader, SkipsTheRestOfALineAsReadLineDoes)
{
    std::mt19937 random(11);
    // "\r" and "\n" stand twice, so line ends are frequent. In UTF-8 U+00E9 takes two bytes and
    // U+20AC three, so a skip that counted bytes as characters would land in the wrong place.
    const QString letters = QString::fromUtf8("\r\r\n\nab;1\u00e9\u20ac");
    for (int i = 0; i < 24; ++i) {
        QString text;
        for (int n = 300 + static_cast<int>(random() % 3000); n > 0; --n) {
            text += letters[static_cast<int>(random() % letters.size())];
            if (random() % 50 == 0) {
                text += QString(static_cast<int>(random() % 200), QChar('x'));
            }
        }
        const int pieceChars = 1 + static_cast<int>(random() % 6);
        const bool utf16 = i % 6 == 5;
        for (const bool fromString : {false, true}) {
            SCOPED_TRACE("text " + std::to_string(i) + (fromString ? " from a string" : " from a device"));
            // utf16() gives units in the host's byte order, and FF FE declares them little-endian,
            // so this needs a little-endian host. size() counts 16-bit units, hence two bytes for
            // each.
            QByteArray bytes = utf16 ? QByteArray("\xff\xfe") + QByteArray(reinterpret_cast<const char*>(text.utf16()),
                                                                             2 * text.size())
                                     : text.toUtf8();
            // Each stream reads a copy of its own, and the copies must outlive the streams, which
            // keep pointers to them.
            QByteArray plainBytes = bytes;
            QString string = text;
            QString plainString = text;
            std::unique_ptr<QTextStream> stream(fromString ? new QTextStream(&string) : new QTextStream(&bytes));
            std::unique_ptr<QTextStream> plain(fromString ? new QTextStream(&plainString)
                                                          : new QTextStream(&plainBytes));
            LinePieceReader reader(*stream, pieceChars);
            for (int line = 0; !plain->atEnd(); ++line) {
                ASSERT_FALSE(stream->atEnd()) << "line " << line;
                const QString expected = plain->readLine();
                reader.beginLine();
                QString got;
                QStringView piece;
                if (line % 2 == 1) {
                    // Takes up to 0, 1 or 2 pieces. In a short line next() may already return
                    // false here; skipRest() must then leave the following line alone.
                    for (int pieces = static_cast<int>(random() % 3); pieces > 0 && reader.next(piece); --pieces) {
                    }
                    reader.skipRest();
                    // Skipped text is not compared. A skip that lands in the wrong place shows in
                    // the next line read whole, or in the atEnd() checks.
                    continue;
                }
                while (reader.next(piece)) {
                    got += piece.toString();
                }
                ASSERT_TRUE(got == expected || got == expected + "\r") << "line " << line;
            }
            EXPECT_TRUE(stream->atEnd());
        }
    }
}

// Against readLine on text of line ends and carriage returns, from a device
// and from a string, in pieces of a few characters; the device texts reach
// past the last stretch of the file, which is read whole.
TEST(LinePieceReader, EndsLinesAsReadLineDoes)
{
    std::mt19937 random(7);
    for (int i = 0; i < 24; ++i) {
        const char letters[] = "\r\r\n\nab;1";
        QByteArray text;
        // Every fourth text has 200000 characters, the others 0 to 399. An empty one passes over
        // the loop below and checks only atEnd().
        for (int n = i % 4 == 0 ? 200000 : static_cast<int>(random() % 400); n > 0; --n) {
            text += letters[random() % 8];
        }
        const int pieceChars = 1 + static_cast<int>(random() % 6);
        for (const bool fromString : {false, true}) {
            SCOPED_TRACE("text " + std::to_string(i) + (fromString ? " from a string" : " from a device"));
            QByteArray bytes = text;
            QByteArray plainBytes = text;
            QString string = QString::fromUtf8(text);
            QString plainString = string;
            std::unique_ptr<QTextStream> stream(fromString ? new QTextStream(&string) : new QTextStream(&bytes));
            std::unique_ptr<QTextStream> plain(fromString ? new QTextStream(&plainString)
                                                          : new QTextStream(&plainBytes));
            LinePieceReader reader(*stream, pieceChars);
            while (!plain->atEnd()) {
                // The reader's stream may not run out first; the check after the loop catches the
                // opposite, text left over.
                ASSERT_FALSE(stream->atEnd());
                const QString expected = plain->readLine();
                QString got;
                reader.beginLine();
                for (QStringView piece; reader.next(piece);) {
                    got += piece.toString();
                }
                // A "\r\n" between two pieces leaves its "\r".
                ASSERT_TRUE(got == expected || got == expected + "\r") << got.size() << " " << expected.size();
            }
            EXPECT_TRUE(stream->atEnd());
        }
    }
}
