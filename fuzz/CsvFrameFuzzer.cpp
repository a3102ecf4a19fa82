// libFuzzer target: the CSV frame reader on any text. The last four bytes
// choose the rows and columns (-2 to 13 each, from the last byte on) and the
// minimum and maximum of the scale (-64 to 191); the byte before them how
// the text is read: from a device or from a string, by readFlirCSV or in
// pieces of 1 to 8 characters, so that cells, "\r\n" and line ends fall on
// piece boundaries. The bytes before are the export. Frame after frame is
// read until the text ends. Each frame must be empty or hold rows x cols
// 8-bit pixels, each the compPixel of its cell in a plain reading of the
// same lines (readLine, split, compPixel); empty exactly when a size is
// below 1, a line holds fewer cells than the columns, or the text ends
// inside the frame; and every read takes the frame's lines, no more.
#include "FuzzRule.h"

#include "lumivex/Capture/CsvFrameReader.h"
#include "lumivex/Capture/ImageRead.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>
#include <QTextStream>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace
{
const char* const target = "CsvFrameFuzzer";
// More than any text the fuzzer writes holds; a bound should a read take no
// line.
const int mostFrames = 4096;
// QTextStream::pos on a device decodes its buffer again byte by byte, with
// an allocation for every byte: positions are compared on strings, where pos
// costs nothing. On a device a frame that took other lines shows in the
// frames after it and at the end.

// The frame the plain reading gives of `rows` lines of `reference`, or an
// empty matrix; the lines are taken either way.
cv::Mat plainFrame(QTextStream& reference, int rows, int cols, int min, int max)
{
    cv::Mat frame = rows > 0 && cols > 0 ? cv::Mat::zeros(rows, cols, CV_8UC1) : cv::Mat();
    bool complete = rows > 0 && cols > 0;
    for (int r = 0; r < std::max(rows, 0); ++r) {
        if (reference.atEnd()) {
            return cv::Mat();
        }
        const QString line = reference.readLine();
        const QList<QStringView> cells = QStringView(line).split(u';');
        complete = complete && cells.size() >= cols;
        for (int c = 0; complete && c < cols; ++c) {
            const QStringView cell = cells.at(c);
            frame.at<uchar>(r, c) = ImageRead().compPixel(QString::fromRawData(cell.data(), cell.size()), min, max);
        }
    }
    return complete ? frame : cv::Mat();
}

// One export read the chosen way: a device or a string under the stream.
struct Source
{
    Source(const QByteArray& bytes, bool fromString)
        : bytes(bytes), text(QString::fromUtf8(bytes)), device(&this->bytes)
    {
        device.open(QIODevice::ReadOnly);
        stream.reset(fromString ? new QTextStream(&text, QIODevice::ReadOnly) : new QTextStream(&device));
    }

    QByteArray bytes;
    QString text;
    QBuffer device;
    std::unique_ptr<QTextStream> stream;
};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int rows = input.ConsumeIntegralInRange<int>(-2, 13);
    const int cols = input.ConsumeIntegralInRange<int>(-2, 13);
    const int min = input.ConsumeIntegralInRange<int>(-64, 191);
    const int max = input.ConsumeIntegralInRange<int>(-64, 191);
    const auto way = input.ConsumeIntegral<std::uint8_t>();
    // Bits 0-2 the piece size, bit 3 readFlirCSV's own pieces, bit 4 a string.
    const int pieceChars = 1 + (way & 7);
    const bool ownPieces = (way & 8) != 0;
    const bool fromString = (way & 16) != 0;
    const QByteArray text = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());
    Source read(text, fromString);
    Source plain(text, fromString);
    QTextStream& stream = *read.stream;
    QTextStream& reference = *plain.stream;
    for (int frames = 0; !stream.atEnd() && frames < mostFrames; ++frames) {
        const cv::Mat frame = ownPieces ? ImageRead().readFlirCSV(&stream, rows, cols, CV_8UC1, min, max)
                                        : CsvFrameReader(stream, pieceChars).read(rows, cols, CV_8UC1, min, max);
        const cv::Mat expected = plainFrame(reference, rows, cols, min, max);
        FuzzRule::check(frame.empty() == expected.empty(), target,
                        "a frame where the plain reading has none, or none where it has one");
        if (!frame.empty()) {
            FuzzRule::check(frame.type() == CV_8UC1 && frame.rows == rows && frame.cols == cols, target,
                            "a frame of another size or type");
            FuzzRule::check(cv::norm(frame, expected, cv::NORM_INF) == 0, target, "a pixel unlike the plain reading's");
        }
        FuzzRule::check(stream.atEnd() == reference.atEnd(), target, "the frame took other lines than its own");
        if (fromString) {
            FuzzRule::check(stream.pos() == reference.pos(), target, "the frame took other lines than its own");
        }
        // Without rows no line is taken: every further read is the same.
        if (rows < 1) {
            break;
        }
    }
    return 0;
}
