#include "lumivex/Capture/CaptureFilesFromFolder.h"

#include "lumivex/Capture/ImageRead.h"

CaptureFilesFromFolder::CaptureFilesFromFolder(QString folder, QString startFile)
    : FrameSource(UNIT_CONSTRUCT_STRING), folder(folder), startFile(startFile), dir(folder), index(-1)
{
    // NoSort takes the directory's own sort: names lower-cased, compared code
    // unit by code unit. Without System, FIFOs, sockets and devices are not
    // listed; without Hidden, neither are hidden files.
    files = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
}

CaptureFilesFromFolder::~CaptureFilesFromFolder() = default;

int CaptureFilesFromFolder::startIndex() const
{
    const int found = startFile.isEmpty() ? -1 : files.indexOf(startFile);
    return found < 0 ? 0 : found;
}

bool CaptureFilesFromFolder::readNext(ReadFor caller, cv::Mat& frame, QString& name)
{
    if (index == -1) {
        if (files.isEmpty()) {
            fail("Cannot find folder " + dir.absolutePath());
            return false;
        }
        index = caller == ReadFor::GetFrame ? startIndex() : 0;
    }
    if (index == files.size()) {
        setEndOfInput();
        return false;
    }
    const QString path = dir.absoluteFilePath(files.at(index));
    frame = ImageRead().readImg(path);
    if (frame.empty()) {
        fail("Cannot open " + path);
        return false;
    }
    name = files.at(index);
    ++index;
    return true;
}

void CaptureFilesFromFolder::fail(const QString& text)
{
    // Both operations report under getFrame's name.
    setStatusMessage(UnitStatusError, "Error from CaptureFilesFromFolder::getFrame(): " + text);
}
