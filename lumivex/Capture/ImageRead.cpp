#include "lumivex/Capture/ImageRead.h"

#include "lumivex/Capture/CsvFrameReader.h"
#include "lumivex/Capture/ImageFileDecoder.h"

#include <opencv2/core.hpp>

#include <cmath>
#include <new>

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
    if (stream == nullptr) {
        return cv::Mat();
    }
    return CsvFrameReader(*stream).read(rows, cols, type, min, max);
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
    return CsvFrameReader::scaledPixel(v, min, max);
}
