#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Capture/FrameSource.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <opencv2/videoio.hpp>

class CaptureInfo;

// The frames of a camera (by index) or of a video file. The capture is
// opened once, by the constructor, and a file path only when it names a
// regular file; a capture that did not open fails every read. On a camera
// every read first asks for the frame size and rate.
class LUMIVEX_EXPORT CaptureFromVideo : public FrameSource
{
    INSTANCE_COUNTED

public:
    // A width or height of 0 makes no size request at all.
    CaptureFromVideo(QString source, bool isDevice, int fps, int width, int height);
    ~CaptureFromVideo() override;

    // The capture's rate, next frame position and frame size as it reports
    // them (0 each when it is not open). The record belongs to the source and
    // is replaced by the next call.
    CaptureInfo* getInfo();

protected:
    bool readNext(ReadFor caller, cv::Mat& frame, QString& name) override;

private:
    // Sends the size (and, for getFrame, the rate) to a camera; false with
    // status 1 when the camera refuses or the width is no multiple of 8.
    bool requestSize(ReadFor caller);
    bool grabAndRetrieve(cv::Mat& frame);
    int readProperty(int property);

    QString source;
    bool isDevice;
    // Made anew by every getInfo.
    OwnedResult<CaptureInfo> info;
    cv::VideoCapture capture;
    int width;
    int height;
    int fps;
};
