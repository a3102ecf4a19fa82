#include "lumivex/Capture/CsvFrameReader.h"

#include "lumivex/Capture/DecodeLimit.h"

#include <QTextStream>

#include <opencv2/core.hpp>

#include <cmath>
#include <cstdint>
#include <new>

namespace
{
// The sizes come from the host: a matrix too large to allocate is no frame.
// Zeroed, since only the first bytes of each row are set for wider types.
cv::Mat frameMatrix(int rows, int cols, int type)
{
    if (cols < 1 || qint64(rows) * cols > DecodeLimit::maxPixels()) {
        return cv::Mat();
    }
    try {
        return cv::Mat::zeros(rows, cols, type);
    } catch (const cv::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return cv::Mat();
}
}

CsvFrameReader::CsvFrameReader(QTextStream& stream, int pieceChars) : stream(stream), line(stream, pieceChars) {}

cv::Mat CsvFrameReader::read(int rows, int cols, int type, int min, int max)
{
    if (rows < 1) {
        return cv::Mat();
    }
    this->cols = cols;
    this->min = min;
    this->max = max;
    // No matrix, yet the frame's lines are taken.
    cv::Mat frame = frameMatrix(rows, cols, type);
    if (frame.empty()) {
        skipLines(rows);
        return cv::Mat();
    }
    bool complete = true;
    for (int r = 0; r < rows; ++r) {
        if (stream.atEnd()) {
            return cv::Mat();
        }
        // A short line fails the frame; the frame's later lines are taken
        // unread.
        if (complete) {
            complete = readRow(frame.ptr<uchar>(r));
        } else {
            skipLine();
        }
    }
    return complete ? frame : cv::Mat();
}

unsigned char CsvFrameReader::scaledPixel(double value, int min, int max)
{
    if (value < min) {
        return 0;
    }
    if (value > max) {
        return 255;
    }
    // max 0 gives no number here, which the range test below refuses too.
    const double scaled = std::trunc(value / max * 255);
    if (!(scaled >= INT16_MIN && scaled <= INT16_MAX)) {
        return 0;
    }
    return static_cast<unsigned char>(static_cast<std::int16_t>(scaled));
}

// Cell c ends at the c-th ";" or with the line. Once the row has its cells
// the rest of the line is skipped unseen, as it is once the last cell that
// the row needs can be no number whatever follows.
bool CsvFrameReader::readRow(uchar* row)
{
    line.beginLine();
    cell.reset();
    int c = 0;
    QStringView piece;
    while (c < cols && !(c == cols - 1 && cell.decided()) && line.next(piece)) {
        c = addCells(piece, row, c);
    }
    if (c < cols) {
        row[c++] = scaledPixel(cell.value(), min, max);
    }
    line.skipRest();
    return c == cols;
}

// The cells that end in the piece go into the row from column c on, as far
// as the row reaches; the piece's last stretch begins the next cell. The
// next column is returned.
int CsvFrameReader::addCells(QStringView piece, uchar* row, int c)
{
    for (qsizetype separator = piece.indexOf(u';'); separator >= 0 && c < cols; separator = piece.indexOf(u';')) {
        cell.add(piece.left(separator));
        row[c++] = scaledPixel(cell.value(), min, max);
        cell.reset();
        piece = piece.mid(separator + 1);
    }
    if (c < cols) {
        cell.add(piece);
    }
    return c;
}

void CsvFrameReader::skipLines(int count)
{
    for (int i = 0; i < count && !stream.atEnd(); ++i) {
        skipLine();
    }
}

void CsvFrameReader::skipLine()
{
    line.beginLine();
    line.skipRest();
}
