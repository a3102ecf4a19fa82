#include "lumivex/Capture/PfmHeader.h"

#include "lumivex/Capture/ImageHeader.h"

#include <QByteArray>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace
{
// Longer numbers are not written by any encoder; OpenCV reads up to 2048
// characters of each.
const int maxNumberLength = 32;

// The next number of the header and the one space or line break after it.
bool readToken(const QByteArray& bytes, int& at, std::string& token)
{
    token.clear();
    while (at < bytes.size()) {
        const int c = static_cast<unsigned char>(bytes[at++]);
        if (std::isspace(c) != 0) {
            return !token.empty();
        }
        if (token.size() == maxNumberLength) {
            return false;
        }
        token.push_back(static_cast<char>(c));
    }
    return false;
}

qint64 parseSize(const std::string& token)
{
    if (token.size() > 9 || token.find_first_not_of("0123456789") != std::string::npos) {
        return -1;
    }
    return std::atoll(token.c_str());
}

// OpenCV divides by the scale's size and takes its sign for the byte order;
// it reads the scale with atof, in the process's locale, as this does.
bool usableScale(const std::string& token)
{
    const double scale = std::strtod(token.c_str(), nullptr);
    return std::isfinite(scale) && scale != 0;
}
}

bool PfmHeader::read(QIODevice& input, ImageHeader& header)
{
    if (!input.seek(0)) {
        return false;
    }
    const QByteArray bytes = input.read(3 * (maxNumberLength + 1) + 3);
    if (bytes.size() < 3 || bytes[0] != 'P' || (bytes[1] != 'F' && bytes[1] != 'f') || bytes[2] != '\n') {
        return false;
    }
    const qint64 channels = bytes[1] == 'F' ? 3 : 1;
    int at = 3;
    std::string width;
    std::string height;
    std::string scale;
    if (!readToken(bytes, at, width) || !readToken(bytes, at, height) || !readToken(bytes, at, scale) ||
        !usableScale(scale)) {
        return false;
    }
    const qint64 columns = parseSize(width);
    const qint64 rows = parseSize(height);
    if (columns < 1 || rows < 1) {
        return false;
    }
    const qint64 rowBytes = columns * channels * 4;
    if ((input.size() - at) / rowBytes < rows) {
        return false;
    }
    const qint64 copies = channels == 3 ? 2 : 1;
    // No overflow: the file holds the image.
    return ImageHeader::declare(header, columns, rows, rowBytes * rows * copies);
}
