#include "lumivex/Capture/CaptureFromVideo.h"

#include "lumivex/Capture/RegularFile.h"
#include "lumivex/Data/CaptureInfo.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace
{
// Only a regular file reaches FFmpeg, checked as image files are: FFmpeg's
// open would wait for ever for a FIFO's writer, and it would read a device
// without end. What is refused leaves the capture closed, which every read
// reports. FFmpeg then opens the path by its name, not the checked file by
// its /proc/self/fd name: relative names inside a playlist file would
// resolve against that folder and reach the host's own descriptors.
bool namesRegularFile(const QString& path)
{
    QFile file;
    return RegularFile::open(path, file);
}
}

CaptureFromVideo::CaptureFromVideo(QString source, bool isDevice, int fps, int width, int height)
    : FrameSource(UNIT_CONSTRUCT_STRING), source(source), isDevice(isDevice), info(nullptr), width(width),
      height(height), fps(fps)
{
    // The backends are named: left to choose, OpenCV also tries GStreamer,
    // which wants pipeline strings and leaks at its start-up.
    if (isDevice) {
        // Text that is no number names the first camera.
        capture.open(source.toInt(), cv::CAP_V4L2);
    } else if (namesRegularFile(source)) {
        capture.open(source.toUtf8().toStdString(), cv::CAP_FFMPEG);
    }
    if (width == 0 || height == 0) {
        this->width = -1;
        this->height = -1;
    }
}

CaptureFromVideo::~CaptureFromVideo()
{
    capture.release();
}

CaptureInfo* CaptureFromVideo::getInfo()
{
    info.clear();
    const int rate = readProperty(cv::CAP_PROP_FPS);
    const int position = readProperty(cv::CAP_PROP_POS_FRAMES);
    const int frameWidth = readProperty(cv::CAP_PROP_FRAME_WIDTH);
    const int frameHeight = readProperty(cv::CAP_PROP_FRAME_HEIGHT);
    return info.replace(new CaptureInfo(rate, position, frameWidth, frameHeight));
}

bool CaptureFromVideo::readNext(ReadFor caller, cv::Mat& frame, QString& name)
{
    if (!requestSize(caller)) {
        return false;
    }
    if (!capture.isOpened()) {
        setStatusMessage(UnitStatusError, QString("Error from CaptureFromVideo::getFrame(): ") +
                                              (isDevice ? "Cannot read from device " : "Cannot open file ") + source);
        return false;
    }
    if (!grabAndRetrieve(frame)) {
        // A camera that stops delivering ends the input like a file does.
        setEndOfInput();
        return false;
    }
    name = "VideoFrame";
    return true;
}

bool CaptureFromVideo::requestSize(ReadFor caller)
{
    if (!isDevice || width == -1) {
        return true;
    }
    const bool forFill = caller == ReadFor::FillFrame;
    // The first refusal ends the chain; fillFrame leaves the rate alone.
    const bool accepted = capture.set(cv::CAP_PROP_FRAME_WIDTH, width) &&
                          capture.set(cv::CAP_PROP_FRAME_HEIGHT, height) &&
                          (forFill || capture.set(cv::CAP_PROP_FPS, fps));
    if (accepted && (width & 7) == 0) {
        return true;
    }
    setStatusMessage(UnitStatusError, QString("Error from CaptureFromVideo::getFrame(): ") +
                                          (forFill ? "Cannot set resolution " : "Cannot set fps or resolution ") +
                                          QString::number(width) + "x" + QString::number(height));
    return false;
}

bool CaptureFromVideo::grabAndRetrieve(cv::Mat& frame)
{
    try {
        // The retrieve runs also when the grab failed.
        const bool grabbed = capture.grab();
        const bool retrieved = capture.retrieve(frame, 0);
        return grabbed && retrieved;
    } catch (const cv::Exception&) {
        return false;
    }
}

int CaptureFromVideo::readProperty(int property)
{
    // Truncated toward zero; a value no int can hold reads as 0.
    const double value = capture.get(property);
    if (!std::isfinite(value) || value <= std::numeric_limits<int>::min() - 1.0 ||
        value >= std::numeric_limits<int>::max() + 1.0) {
        return 0;
    }
    return static_cast<int>(value);
}
