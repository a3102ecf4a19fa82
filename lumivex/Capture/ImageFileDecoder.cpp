#include "lumivex/Capture/ImageFileDecoder.h"

#include "lumivex/Capture/DecodeLimit.h"
#include "lumivex/Capture/ImageHeader.h"
#include "lumivex/Capture/JpegDecoder.h"
#include "lumivex/Capture/PngDecoder.h"
#include "lumivex/Capture/RegularFile.h"
#include "lumivex/Capture/TiffDecoder.h"
#include "lumivex/Capture/WebpDecoder.h"

#include <QByteArray>
#include <QFile>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <string>

#include <sys/stat.h>

namespace
{
const int colourRead = cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION;

// The formats decoded as they are read, each by its own decoder.
struct StreamDecoder
{
    bool (*recognises)(QIODevice& input);
    bool (*decode)(QIODevice& input, qint64 maxPixels, qint64 maxBytes, cv::Mat& image);
};

const StreamDecoder streamDecoders[] = {{PngDecoder::isPng, PngDecoder::decode},
                                        {JpegDecoder::isJpeg, JpegDecoder::decode},
                                        {TiffDecoder::isTiff, TiffDecoder::decode},
                                        {WebpDecoder::isWebp, WebpDecoder::decode}};

// The name under which the open file itself can be opened once more, empty
// when the system offers none (no /proc) or it names another file.
std::string nameOfOpenFile(const QFile& file)
{
    const std::string name = "/proc/self/fd/" + std::to_string(file.handle());
    struct stat named;
    struct stat opened;
    if (::stat(name.c_str(), &named) != 0 || ::fstat(file.handle(), &opened) != 0 || named.st_dev != opened.st_dev ||
        named.st_ino != opened.st_ino) {
        return std::string();
    }
    return name;
}

// OpenCV reads the file as it decodes it; without a name for the open file
// its bytes are read into memory first.
cv::Mat decodeByOpenCV(QFile& file)
{
    const std::string name = nameOfOpenFile(file);
    if (!name.empty()) {
        return cv::imread(name, colourRead);
    }
    QByteArray bytes;
    if (!RegularFile::readAll(file, DecodeLimit::maxFileBytes(), bytes) || bytes.isEmpty()) {
        return cv::Mat();
    }
    return cv::imdecode(cv::Mat(1, bytes.size(), CV_8UC1, bytes.data()), colourRead);
}

// The other formats ImageHeader knows. Only an image whose header stays
// inside the decode limit reaches OpenCV: one beyond it would cost its full
// size in memory and time before anything could refuse it. An image of
// another size than its header declared is refused as well: the check would
// not have been about it. OpenCV gives a grey PFM as one channel, whatever
// the flags; it is made colour here.
cv::Mat decodeCheckedByOpenCV(QFile& file)
{
    ImageHeader header;
    if (!ImageHeader::read(file, header) || header.chargedPixels > DecodeLimit::maxPixels()) {
        return cv::Mat();
    }
    cv::Mat decoded = decodeByOpenCV(file);
    if (decoded.cols != header.width || decoded.rows != header.height) {
        decoded.release();
    }
    if (!decoded.empty() && decoded.type() == CV_8UC1) {
        cv::cvtColor(decoded, decoded, cv::COLOR_GRAY2BGR);
    }
    return decoded.type() == CV_8UC3 ? decoded : cv::Mat();
}
}

cv::Mat ImageFileDecoder::decodeColour(const QString& path)
{
    // A file larger than an image inside the limit needs holds something else.
    const qint64 maxBytes = DecodeLimit::maxFileBytes();
    QFile file;
    if (!RegularFile::open(path, file) || file.size() > maxBytes) {
        return cv::Mat();
    }
    cv::Mat decoded;
    for (const StreamDecoder& decoder : streamDecoders) {
        if (decoder.recognises(file)) {
            decoder.decode(file, DecodeLimit::maxPixels(), maxBytes, decoded);
            return decoded;
        }
    }
    return decodeCheckedByOpenCV(file);
}
