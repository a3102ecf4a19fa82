// libFuzzer target: the CSV frame reader on any text. The last four bytes
// choose the rows and columns (-2 to 13 each, from the last byte on) and the
// minimum and maximum of the scale (-64 to 191); the bytes before them are
// the export. Frame after frame is read until the text ends. Each frame must
// be empty or hold rows x cols 8-bit pixels, each the compPixel of its cell
// in a plain reading of the same lines; empty exactly when a size is below
// 1, a line holds fewer cells than the columns, or the text ends inside the
// frame; and every read takes the frame's lines, no more.
#include "FuzzRule.h"

#include "lumivex/Capture/ImageRead.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QStringList>
#include <QTextStream>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstdint>

namespace
{
const char* const target = "CsvFrameFuzzer";
// More than any text the fuzzer writes holds; a bound should a read take no
// line.
const int mostFrames = 4096;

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
        const QStringList cells = reference.readLine().split(';');
        complete = complete && cells.size() >= cols;
        for (int c = 0; complete && c < cols; ++c) {
            frame.at<uchar>(r, c) = ImageRead().compPixel(cells.at(c), min, max);
        }
    }
    return complete ? frame : cv::Mat();
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int rows = input.ConsumeIntegralInRange<int>(-2, 13);
    const int cols = input.ConsumeIntegralInRange<int>(-2, 13);
    const int min = input.ConsumeIntegralInRange<int>(-64, 191);
    const int max = input.ConsumeIntegralInRange<int>(-64, 191);
    QByteArray text = QByteArray::fromStdString(input.ConsumeRemainingBytesAsString());
    QByteArray copy = text;
    QTextStream stream(&text, QIODevice::ReadOnly);
    QTextStream reference(&copy, QIODevice::ReadOnly);
    for (int frames = 0; !stream.atEnd() && frames < mostFrames; ++frames) {
        const cv::Mat frame = ImageRead().readFlirCSV(&stream, rows, cols, CV_8UC1, min, max);
        const cv::Mat expected = plainFrame(reference, rows, cols, min, max);
        FuzzRule::check(frame.empty() == expected.empty(), target,
                        "a frame where the plain reading has none, or none where it has one");
        if (!frame.empty()) {
            FuzzRule::check(frame.type() == CV_8UC1 && frame.rows == rows && frame.cols == cols, target,
                            "a frame of another size or type");
            FuzzRule::check(cv::countNonZero(frame != expected) == 0, target, "a pixel unlike the plain reading's");
        }
        FuzzRule::check(stream.atEnd() == reference.atEnd() && stream.pos() == reference.pos(), target,
                        "the frame took other lines than its own");
        // Without rows no line is taken: every further read is the same.
        if (rows < 1) {
            break;
        }
    }
    return 0;
}
