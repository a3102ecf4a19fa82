#include "lumivex/Capture/ImageRead.h"

#include "lumivex/Capture/DecodeLimit.h"
#include "lumivex/Capture/ImageHeader.h"
#include "lumivex/Capture/RegularFile.h"

#include <QByteArray>
#include <QStringList>
#include <QTextStream>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <cmath>
#include <cstdint>
#include <new>

namespace
{
// Only an image whose header stays inside the decode limit reaches the
// decoder: one beyond it would cost its full size in memory and time
// before anything could refuse it.
bool withinDecodeLimit(const QByteArray& bytes, ImageHeader& header)
{
    return ImageHeader::read(bytes, header) && header.chargedPixels <= DecodeLimit::maxPixels() &&
           header.scansWithin(bytes);
}

// OpenCV throws on an empty buffer and on a header that announces more pixels
// than it decodes; to the sources both are files without an image. An image
// of another size than its header declared is refused as well: the header
// check would not have been about this image.
cv::Mat decodeColour(const QByteArray& bytes, const ImageHeader& header)
{
    const cv::Mat buffer(1, bytes.size(), CV_8UC1, const_cast<char*>(bytes.constData()));
    cv::Mat decoded = cv::imdecode(buffer, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    if (decoded.cols != header.width || decoded.rows != header.height) {
        decoded.release();
    }
    return decoded;
}

// Drops up to `count` lines, fewer when the stream ends first.
void skipLines(QTextStream& stream, int count)
{
    for (int i = 0; i < count && !stream.atEnd(); ++i) {
        stream.readLine();
    }
}

// The sizes come from the host: a matrix too large to allocate is no frame.
// Zeroed, since only the first bytes of each row are set for wider types.
cv::Mat frameMatrix(int rows, int cols, int type)
{
    try {
        return cv::Mat::zeros(rows, cols, type);
    } catch (const cv::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return cv::Mat();
}
}

ImageRead::ImageRead() = default;

ImageRead::~ImageRead() = default;

cv::Mat ImageRead::readImg(QString path)
{
    QByteArray bytes;
    ImageHeader header;
    if (!RegularFile::readAll(path, DecodeLimit::maxFileBytes(), bytes) || !withinDecodeLimit(bytes, header)) {
        return cv::Mat();
    }
    cv::Mat decoded;
    try {
        decoded = decodeColour(bytes, header);
    } catch (const cv::Exception&) {
        decoded.release();
    } catch (const std::bad_alloc&) {
        decoded.release();
    }
    return decoded;
}

cv::Mat ImageRead::readFlirCSV(QTextStream* stream, int rows, int cols, int type, int min, int max)
{
    if (stream == nullptr || rows < 1) {
        return cv::Mat();
    }
    // Sizes below 1 make no matrix, yet the frame's lines are taken.
    cv::Mat frame = cols < 1 ? cv::Mat() : frameMatrix(rows, cols, type);
    if (frame.empty()) {
        skipLines(*stream, rows);
        return cv::Mat();
    }
    bool complete = true;
    for (int r = 0; r < rows; ++r) {
        if (stream->atEnd()) {
            return cv::Mat();
        }
        const QStringList cells = stream->readLine().split(';', Qt::KeepEmptyParts);
        // A short line fails the frame; only cells the line holds are read.
        complete = complete && cells.size() >= cols;
        if (!complete) {
            continue;
        }
        uchar* row = frame.ptr<uchar>(r);
        for (int c = 0; c < cols; ++c) {
            row[c] = compPixel(cells.at(c), min, max);
        }
    }
    return complete ? frame : cv::Mat();
}

unsigned char ImageRead::compPixel(QString value, int min, int max)
{
    bool isNumber = false;
    double v = value.replace(',', '.').toDouble(&isNumber);
    // Only decimal numbers count: "inf", "nan" and overflowing exponents are
    // no values of this format.
    if (!isNumber || !std::isfinite(v)) {
        v = 0;
    }
    if (v < min) {
        return 0;
    }
    if (v > max) {
        return 255;
    }
    // max 0 gives no number here, which the range test below refuses too.
    const double scaled = std::trunc(v / max * 255);
    if (!(scaled >= INT16_MIN && scaled <= INT16_MAX)) {
        return 0;
    }
    return static_cast<unsigned char>(static_cast<std::int16_t>(scaled));
}
