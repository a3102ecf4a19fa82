#include "lumivex/Capture/ImageRead.h"

#include "lumivex/Capture/DecodeLimit.h"
#include "lumivex/Capture/ImageHeader.h"
#include "lumivex/Capture/RegularFile.h"

#include <QByteArray>

#include <opencv2/imgcodecs.hpp>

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
