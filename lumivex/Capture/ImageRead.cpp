#include "lumivex/Capture/ImageRead.h"

#include "lumivex/Capture/ImageFileDecoder.h"

#include <QStringList>
#include <QTextStream>

#include <opencv2/core.hpp>

#include <cmath>
#include <cstdint>
#include <new>

namespace
{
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
    // OpenCV throws on a header beyond its own limit, and allocations may
    // fail; to the sources both are files without an image.
    try {
        return ImageFileDecoder::decodeColour(path);
    } catch (const cv::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    return cv::Mat();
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
