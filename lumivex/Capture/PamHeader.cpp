#include "lumivex/Capture/PamHeader.h"

#include "lumivex/Capture/ImageHeader.h"

#include <QByteArray>

#include <cctype>
#include <climits>

namespace
{
// The longest name and value OpenCV takes.
const int maxNameLength = 8;
const int maxValueLength = 255;

bool isSpace(int c)
{
    return c >= 0 && std::isspace(c) != 0;
}

bool isLineEnd(int c)
{
    return c == '\n' || c == '\r';
}

// The bytes of the header, one at a time; -1 past their end.
class HeaderText
{
public:
    HeaderText(const QByteArray& bytes, int start) : bytes(bytes), at(start) {}

    int next() { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1; }
    qint64 position() const { return at; }

private:
    const QByteArray& bytes;
    int at;
};

struct Fields
{
    qint64 width = -1;
    qint64 height = -1;
    qint64 depth = -1;
    qint64 maxValue = -1;
    QByteArray tupleType;
    bool ended = false;
};

// A number as OpenCV parses one: digits up to the end of the value.
qint64 parseNumber(const QByteArray& value)
{
    if (value.isEmpty() || value.size() > 9) {
        return -1;
    }
    qint64 number = 0;
    for (const char c : value) {
        if (c < '0' || c > '9') {
            return -1;
        }
        number = number * 10 + (c - '0');
    }
    return number;
}

// A number field that must come once.
bool setOnce(qint64& field, const QByteArray& value)
{
    if (field >= 0) {
        return false;
    }
    field = parseNumber(value);
    return field >= 0;
}

// The value after a name, up to the end of its line, trailing spaces cut.
bool readValue(HeaderText& text, int code, QByteArray& value)
{
    value.clear();
    if (isLineEnd(code)) {
        return true;
    }
    do {
        code = text.next();
    } while (isSpace(code));
    while (!isLineEnd(code)) {
        if (code < 0 || value.size() == maxValueLength) {
            return false;
        }
        value.append(static_cast<char>(code));
        code = text.next();
    }
    while (!value.isEmpty() && isSpace(static_cast<unsigned char>(value.back()))) {
        value.chop(1);
    }
    return true;
}

bool setField(Fields& fields, const QByteArray& name, const QByteArray& value)
{
    if (name == "WIDTH") {
        return setOnce(fields.width, value);
    }
    if (name == "HEIGHT") {
        return setOnce(fields.height, value);
    }
    if (name == "DEPTH") {
        return setOnce(fields.depth, value);
    }
    if (name == "MAXVAL") {
        return setOnce(fields.maxValue, value);
    }
    if (name == "TUPLTYPE") {
        fields.tupleType = value;
        return true;
    }
    return false;
}

// One line of the header, as OpenCV reads it: spaces and blank lines
// first, then a comment or a name and its value.
bool readLine(HeaderText& text, Fields& fields)
{
    int code;
    do {
        code = text.next();
    } while (isSpace(code));
    if (code == '#') {
        while (code >= 0 && !isLineEnd(code)) {
            code = text.next();
        }
        return code >= 0;
    }
    QByteArray name;
    while (code >= 0 && !isSpace(code) && name.size() < maxNameLength) {
        name.append(static_cast<char>(code));
        code = text.next();
    }
    if (!isSpace(code)) {
        return false;
    }
    if (name == "ENDHDR") {
        // OpenCV would read on for a value after spaces: into the pixels.
        fields.ended = isLineEnd(code);
        return fields.ended;
    }
    QByteArray value;
    return readValue(text, code, value) && setField(fields, name, value);
}

// The layouts OpenCV decodes to colour whole and right.
bool decodedWhole(const Fields& fields)
{
    if (fields.maxValue < 1 || fields.maxValue > 65535) {
        return false;
    }
    const QByteArray& type = fields.tupleType;
    // Without a tuple type OpenCV takes samples of up to 8 bits only.
    const bool untyped = type.isEmpty() && fields.maxValue < 256;
    if (fields.depth == 1) {
        return untyped || type == "GRAYSCALE" || type == "BLACKANDWHITE";
    }
    return fields.depth == 3 && (untyped || type == "RGB");
}
}

bool PamHeader::read(QIODevice& input, ImageHeader& header)
{
    if (!input.seek(0)) {
        return false;
    }
    const QByteArray bytes = input.read(ImageHeader::maxTextHeaderBytes);
    if (bytes.size() < 3 || !bytes.startsWith("P7") || !isLineEnd(static_cast<unsigned char>(bytes[2]))) {
        return false;
    }
    // The lines after the signature and its line break.
    HeaderText text(bytes, 3);
    Fields fields;
    while (!fields.ended) {
        if (!readLine(text, fields)) {
            return false;
        }
    }
    if (fields.width < 1 || fields.height < 1 || !decodedWhole(fields)) {
        return false;
    }
    const qint64 sampleBytes = fields.maxValue > 255 ? 2 : 1;
    const qint64 rowBytes = fields.width * fields.depth * sampleBytes;
    if ((input.size() - text.position()) / rowBytes < fields.height) {
        return false;
    }
    return ImageHeader::declare(header, fields.width, fields.height, 0);
}
