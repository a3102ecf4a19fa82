#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Capture/FrameSource.h"
#include "lumivex/LumivexExport.h"

#include <QString>

#include <memory>

class QFile;
class QTextStream;

// The frames of a thermal-camera CSV export, one block of `height` lines
// after the other, each scaled into an 8-bit one-channel image. The file is
// opened once, by the constructor, and only when it is a regular file; one
// that did not open fails every read.
class LUMIVEX_EXPORT CaptureFromFlirCSV : public FrameSource
{
    INSTANCE_COUNTED

public:
    CaptureFromFlirCSV(QString path, int minValue, int maxValue, int width, int height);
    ~CaptureFromFlirCSV() override;

protected:
    bool readNext(ReadFor caller, cv::Mat& frame, QString& name) override;

private:
    void failRead(const QString& what);

    QString path;
    // Made only when the file opened; released before the file.
    std::unique_ptr<QTextStream> stream;
    std::unique_ptr<QFile> file;
    // -1 until the first read, then the number of frames delivered.
    int index;
    int minValue;
    int maxValue;
    int width;
    int height;
};
