#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/core/types.hpp>
#include <opencv2/videoio.hpp>

class CaptureInfo;
class ImgOpenCV;

// Appends colour frames to a video file and remembers why a write failed.
class LUMIVEX_EXPORT VideoWriterOpenCV
{
    INSTANCE_COUNTED

public:
    // Opens the file at once with the rate and frame size of info, which is
    // read here only. Whether opening worked shows at the first write. A
    // name taken by anything but a regular file (a FIFO, a link, a
    // directory) is not opened: FFmpeg would wait on it or write through it.
    // The name is always a file's, never a stream address of FFmpeg's.
    VideoWriterOpenCV(QString path, int fourcc, CaptureInfo* info);
    // Releases the writer, which finishes the file.
    virtual ~VideoWriterOpenCV();

    // Appends a copy of the frame; false with a message when the file is not
    // open or the frame cannot go into it.
    bool writeImg(ImgOpenCV* frame);
    // Null until a write fails; a later good write does not clear it.
    QString getStatusMsg();

private:
    // OpenCV drops a frame of another size or type without a word, so the
    // writer refuses it itself.
    QString frameMismatch(const cv::Mat& frame) const;

    cv::VideoWriter writer;
    QString statusMsg;
    cv::Size frameSize;
};
