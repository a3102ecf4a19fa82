#include "lumivex/Capture/LinePieceReader.h"

#include <QByteArray>
#include <QIODevice>
#include <QTextCodec>
#include <QTextStream>

#include <algorithm>
#include <cstring>

namespace
{
// QTextStream takes at most 16 KiB from its device at a time, and no
// character takes more than 4 bytes in the encodings it reads (UTF-8, UTF-16,
// UTF-32, the locale's): a read of n characters takes at most 4 n bytes and
// one fill more from the device. Twice the fill is kept as a margin.
constexpr qint64 fillMargin = qint64(64) << 10;
// The pieces of a line's rest read before the rest is passed over in bytes:
// finding where the stream stands in its device costs a fill's decoding.
constexpr int piecesBeforeBytes = 4;
constexpr qint64 byteChunk = qint64(1) << 20;

// The encodings in which a "\n" byte is a line end and nothing else: ASCII
// and what extends it byte for byte (UTF-8, where no byte of a longer
// character is below 0x80, and Latin-1).
bool endsLinesInBytes(const QTextStream& stream)
{
    const QTextCodec* codec = stream.codec();
    const int mib = codec == nullptr ? 0 : codec->mibEnum();
    return mib == 106 || mib == 4 || mib == 3;
}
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
    for (int pieces = 0; !ended; ++pieces) {
        if (pieces == piecesBeforeBytes && skipBytesToLineEnd()) {
            return;
        }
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

// The rest of the line in the device's own bytes, up to and past its "\n",
// and the stream set to go on after it (its buffer dropped): the same line
// end readLine finds, without the decoding. False, with nothing read, where
// the stream's place in its device is not known or its encoding does not
// end lines in single bytes.
bool LinePieceReader::skipBytesToLineEnd()
{
    QIODevice* device = stream.device();
    if (device == nullptr || device->isSequential() || !endsLinesInBytes(stream)) {
        return false;
    }
    const qint64 start = stream.pos();
    if (start < 0 || !device->seek(start)) {
        return false;
    }
    QByteArray chunk(static_cast<int>(byteChunk), Qt::Uninitialized);
    qint64 at = start;
    for (;;) {
        const qint64 got = device->read(chunk.data(), byteChunk);
        if (got <= 0) {
            break;
        }
        const void* end = std::memchr(chunk.constData(), '\n', static_cast<size_t>(got));
        if (end != nullptr) {
            at += static_cast<const char*>(end) - chunk.constData() + 1;
            break;
        }
        at += got;
    }
    stream.seek(at);
    ended = true;
    return true;
}
