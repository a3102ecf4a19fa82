#include "lumivex/Capture/RadianceHeader.h"

#include "lumivex/Capture/ImageHeader.h"

#include <QByteArray>

#include <algorithm>

namespace
{
// OpenCV reads the header with fgets into 128 bytes: a longer line comes
// in pieces of 127, each taken as a line of its own.
const int linePiece = 127;
// Rows of other widths are stored flat, four bytes a pixel.
const qint64 narrowestCoded = 8;
const qint64 widestCoded = 0x7fff;

// The header's lines, as fgets hands them out and strcmp sees them (up to
// the first NUL).
class HeaderLines
{
public:
    explicit HeaderLines(const QByteArray& bytes) : bytes(bytes) {}

    bool next(QByteArray& line)
    {
        if (at >= bytes.size()) {
            return false;
        }
        const int newline = bytes.indexOf('\n', at);
        const int end = std::min(newline < 0 ? bytes.size() : newline + 1, at + linePiece);
        line = bytes.mid(at, end - at);
        at = end;
        const int nul = line.indexOf('\0');
        if (nul >= 0) {
            line.truncate(nul);
        }
        return true;
    }
    qint64 position() const { return at; }

private:
    const QByteArray& bytes;
    int at = 0;
};

bool takeText(const QByteArray& line, int& at, const char* text)
{
    const QByteArray expected(text);
    if (line.mid(at, expected.size()) != expected) {
        return false;
    }
    at += expected.size();
    return true;
}

// A size of 1 to 9 digits.
bool takeNumber(const QByteArray& line, int& at, qint64& number)
{
    const int start = at;
    number = 0;
    while (at < line.size() && at - start < 9 && line[at] >= '0' && line[at] <= '9') {
        number = number * 10 + (line[at++] - '0');
    }
    return at > start && number > 0;
}

// The size line that follows the format line and a blank line.
bool readSize(HeaderLines& lines, qint64& width, qint64& height)
{
    QByteArray line;
    for (;;) {
        if (!lines.next(line) || line.isEmpty() || line == "\n") {
            return false;
        }
        if (line == "FORMAT=32-bit_rle_rgbe\n") {
            break;
        }
    }
    if (!lines.next(line) || line != "\n" || !lines.next(line)) {
        return false;
    }
    // OpenCV's sscanf takes more forms; encoders write this one.
    int at = 0;
    return takeText(line, at, "-Y ") && takeNumber(line, at, height) && takeText(line, at, " +X ") &&
           takeNumber(line, at, width) && takeText(line, at, "\n") && at == line.size();
}

// The device from a position on, in blocks.
class Bytes
{
public:
    explicit Bytes(QIODevice& device) : device(device) {}

    // The next count bytes (at most 4) into out.
    bool take(unsigned char* out, int count)
    {
        for (int i = 0; i < count; ++i) {
            if (at == block.size() && !refill()) {
                return false;
            }
            out[i] = static_cast<unsigned char>(block[at++]);
        }
        return true;
    }
    bool skip(qint64 count)
    {
        const qint64 inBlock = std::min<qint64>(count, block.size() - at);
        at += static_cast<int>(inBlock);
        count -= inBlock;
        if (count == 0) {
            return true;
        }
        const qint64 target = device.pos() + count;
        return target <= device.size() && device.seek(target);
    }

private:
    bool refill()
    {
        block = device.read(64 * 1024);
        at = 0;
        return !block.isEmpty();
    }

    QIODevice& device;
    QByteArray block;
    int at = 0;
};

// One channel of a coded row: runs (above 128) and literals of 1 to the
// rest of the row.
bool walkChannel(Bytes& bytes, qint64 width)
{
    qint64 left = width;
    unsigned char code[2];
    while (left > 0) {
        if (!bytes.take(code, 2)) {
            return false;
        }
        const qint64 count = code[0] > 128 ? code[0] - 128 : code[0];
        if (count == 0 || count > left) {
            return false;
        }
        left -= count;
        if (code[0] <= 128 && !bytes.skip(count - 1)) {
            return false;
        }
    }
    return true;
}

// The rows as OpenCV's decoder reads them: coded, each after a marker of its
// width, until a row without one, from which on every pixel is flat.
bool walkRows(Bytes& bytes, qint64 width, qint64 height)
{
    if (width < narrowestCoded || width > widestCoded) {
        return bytes.skip(4 * width * height);
    }
    for (qint64 left = height; left > 0; --left) {
        unsigned char marker[4];
        if (!bytes.take(marker, 4)) {
            return false;
        }
        if (marker[0] != 2 || marker[1] != 2 || (marker[2] & 0x80) != 0) {
            return bytes.skip(4 * (width * left - 1));
        }
        if ((qint64(marker[2]) << 8 | marker[3]) != width) {
            return false;
        }
        for (int channel = 0; channel < 4; ++channel) {
            if (!walkChannel(bytes, width)) {
                return false;
            }
        }
    }
    return true;
}
}

bool RadianceHeader::read(QIODevice& input, ImageHeader& header)
{
    if (!input.seek(0)) {
        return false;
    }
    const QByteArray bytes = input.read(ImageHeader::maxTextHeaderBytes);
    if (!bytes.startsWith("#?RADIANCE") && !bytes.startsWith("#?RGBE")) {
        return false;
    }
    HeaderLines lines(bytes);
    qint64 width = 0;
    qint64 height = 0;
    if (!readSize(lines, width, height) || !input.seek(lines.position())) {
        return false;
    }
    Bytes rows(input);
    if (!walkRows(rows, width, height)) {
        return false;
    }
    return ImageHeader::declare(header, width, height, 12 * width * height);
}
