#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Capture/FrameSource.h"
#include "lumivex/LumivexExport.h"

#include <QString>

// Always the same image file, read and decoded anew at every call; it never
// reaches the end of its input.
class LUMIVEX_EXPORT CaptureFromFile : public FrameSource
{
    INSTANCE_COUNTED

public:
    explicit CaptureFromFile(QString path);
    ~CaptureFromFile() override;

protected:
    bool readNext(ReadFor caller, cv::Mat& frame, QString& name) override;

private:
    QString path;
};
