#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

class QTextStream;

// The lines of a text stream in pieces of bounded size, so that a line of
// any length costs one piece of memory: QTextStream::readLine holds the
// whole line and throws std::bad_alloc on a long one. Lines end where
// readLine ends them, at "\n" or the end of the text, and the pieces of a
// line are readLine's line, with one difference: a "\r\n" that falls
// between two pieces leaves its "\r" at the end of the line (readLine
// drops it, and the piece before cannot know).
class LUMIVEX_EXPORT LinePieceReader
{
    INSTANCE_COUNTED

public:
    static constexpr int defaultPieceChars = 1 << 18;

    // Reads stream, which must stay valid, at most pieceChars characters
    // at a time; within the last stretch of a file, of about four times
    // pieceChars bytes, the rest of it in one piece (see the source).
    explicit LinePieceReader(QTextStream& stream, int pieceChars = defaultPieceChars);

    // Starts on the line at the stream's position; the caller has seen that
    // the stream is not at its end.
    void beginLine();
    // The next piece of the line into piece, valid until the next call;
    // false, with nothing read, once the line has ended.
    bool next(QStringView& piece);
    // Reads the rest of the line without looking at it. Past a few pieces
    // of it, the rest of a long line in a file is passed over in the file's
    // bytes, where it costs a search for its end instead of decoding.
    void skipRest();

private:
    void readPiece();
    bool inLastStretch();
    bool skipBytesToLineEnd();

    QTextStream& stream;
    const int pieceChars;
    QString buffer;
    // The line's end has been read.
    bool ended = true;
    // The size of the stream's device, read once when first needed.
    qint64 deviceSize = -1;
};
