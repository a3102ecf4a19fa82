#include "lumivex/Capture/LinePieceReader.h"

#include <QIODevice>
#include <QTextStream>

#include <algorithm>

namespace
{
// QTextStream takes at most 16 KiB from its device at a time, and no
// character takes more than 4 bytes in the encodings it reads (UTF-8, UTF-16,
// UTF-32, the locale's): a read of n characters takes at most 4 n bytes and
// one fill more from the device. Twice the fill is kept as a margin.
constexpr qint64 fillMargin = qint64(64) << 10;
}

LinePieceReader::LinePieceReader(QTextStream& stream, int pieceChars)
    : stream(stream), pieceChars(std::clamp(pieceChars, 1, 1 << 26))
{
}

void LinePieceReader::beginLine()
{
    ended = false;
}

bool LinePieceReader::next(QStringView& piece)
{
    if (ended) {
        return false;
    }
    readPiece();
    piece = buffer;
    return true;
}

void LinePieceReader::skipRest()
{
    while (!ended) {
        readPiece();
    }
}

void LinePieceReader::readPiece()
{
    // In the last stretch the piece holds the whole rest of the file, so a
    // full piece there is one that the file grew for meanwhile.
    const int limit = inLastStretch() ? static_cast<int>(4 * qint64(pieceChars) + 2 * fillMargin) : pieceChars;
    stream.readLineInto(&buffer, limit);
    // A piece shorter than the limit has met the line's end.
    ended = buffer.size() < limit || stream.atEnd();
}

// QTextStream::readLine(maxlen) on a device that has given all its bytes
// drops a "\r" that ends a full piece as though the line ended there, and
// nothing shows it afterwards. So a bounded read is made only while the
// device holds more bytes than the read can take; in the last stretch of
// the file the rest of the text, which is then small, is read whole. The
// end of a string is known exactly: it is read in bounded pieces
// throughout. So is a sequential device, which has no size: a line ends
// where it runs dry, as readLine ends it there.
bool LinePieceReader::inLastStretch()
{
    QIODevice* device = stream.device();
    if (device == nullptr || device->isSequential()) {
        return false;
    }
    const qint64 reserve = 4 * qint64(pieceChars) + fillMargin;
    if (deviceSize < 0) {
        deviceSize = device->size();
    }
    return device->pos() + reserve >= deviceSize;
}
