#include "lumivex/Capture/ImageRead.h"

#include <QByteArray>
#include <QFile>

#include <opencv2/imgcodecs.hpp>

#include <new>

namespace
{
// OpenCV throws on an empty buffer and on a header that announces more pixels
// than it decodes; to the sources both are files without an image.
cv::Mat decodeColour(const QByteArray& bytes)
{
    if (bytes.isEmpty()) {
        return cv::Mat();
    }
    const cv::Mat buffer(1, bytes.size(), CV_8UC1, const_cast<char*>(bytes.constData()));
    return cv::imdecode(buffer, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
}
}

ImageRead::ImageRead() = default;

ImageRead::~ImageRead() = default;

cv::Mat ImageRead::readImg(QString path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return cv::Mat();
    }
    cv::Mat decoded;
    try {
        decoded = decodeColour(file.readAll());
    } catch (const cv::Exception&) {
        decoded.release();
    } catch (const std::bad_alloc&) {
        decoded.release();
    }
    file.close();
    return decoded;
}
