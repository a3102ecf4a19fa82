#include "lumivex/Data/VideoWriterOpenCV.h"

#include "lumivex/Data/CaptureInfo.h"
#include "lumivex/Data/ImgOpenCV.h"

#include <cerrno>
#include <string>

#include <sys/stat.h>

namespace
{
// Colour frames: what the writer is opened for.
const int frameType = CV_8UC3;

// FFmpeg opens the file by its name: it would wait on a FIFO there for a
// reader for ever and write through a link into whatever the link names. So
// only a free name or a regular file (which starts anew) is opened.
bool openableByName(const std::string& name)
{
    struct stat status;
    if (::lstat(name.c_str(), &status) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(status.st_mode);
}
}

VideoWriterOpenCV::VideoWriterOpenCV(QString path, int fourcc, CaptureInfo* info)
    : frameSize(info->getImageWidth(), info->getImageHeight())
{
    const std::string name = path.toUtf8().toStdString();
    // A NUL would cut the name short and name another file.
    if (name.find('\0') != std::string::npos || !openableByName(name)) {
        return;
    }
    // Files go through FFmpeg by name; the other writer back-ends either want
    // a pipeline text or only complain about a file name. The "file:" prefix
    // keeps FFmpeg from reading a name such as "pipe:1.avi" as a stream
    // address, so it opens the very file that was checked.
    writer.open("file:" + name, cv::CAP_FFMPEG, fourcc, static_cast<double>(info->getFps()), frameSize, true);
}

VideoWriterOpenCV::~VideoWriterOpenCV()
{
    writer.release();
}

bool VideoWriterOpenCV::writeImg(ImgOpenCV* frame)
{
    if (!writer.isOpened()) {
        statusMsg = "Cannot create file.";
        return false;
    }
    if (frame == nullptr) {
        statusMsg = "Frame is NULL.";
        return false;
    }
    const QString mismatch = frameMismatch(*frame->getDataConst());
    if (!mismatch.isNull()) {
        statusMsg = mismatch;
        return false;
    }
    cv::Mat copy;
    frame->getDataConst()->copyTo(copy);
    writer.write(copy);
    return true;
}

QString VideoWriterOpenCV::getStatusMsg()
{
    return statusMsg;
}

QString VideoWriterOpenCV::frameMismatch(const cv::Mat& frame) const
{
    if (frame.cols == frameSize.width && frame.rows == frameSize.height && frame.type() == frameType) {
        return QString();
    }
    return QString("Frame does not match the video(frame is %1x%2 of type %3, the video takes %4x%5 of type %6).")
        .arg(frame.cols)
        .arg(frame.rows)
        .arg(frame.type())
        .arg(frameSize.width)
        .arg(frameSize.height)
        .arg(frameType);
}
