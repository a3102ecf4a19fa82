#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Capture/FrameSource.h"
#include "lumivex/LumivexExport.h"

#include <QDir>
#include <QString>
#include <QStringList>

// The image files of one folder, one per read, in the order of their names
// without regard to case, from a start file on. The folder is listed once,
// by the constructor. A file that cannot be read stops the source there:
// every later read fails on it again.
class LUMIVEX_EXPORT CaptureFilesFromFolder : public FrameSource
{
    INSTANCE_COUNTED

public:
    // An empty startFile starts at the first file; so does one that names no
    // listed file exactly (case and all, without a directory).
    CaptureFilesFromFolder(QString folder, QString startFile);
    ~CaptureFilesFromFolder() override;

protected:
    // fillFrame as the first read starts at the first file, start file or not.
    bool readNext(ReadFor caller, cv::Mat& frame, QString& name) override;

private:
    int startIndex() const;
    void fail(const QString& text);

    QString folder;
    QStringList files;
    QString startFile;
    QDir dir;
    // -1 until the first read, then the position of the next file to read.
    int index;
};
