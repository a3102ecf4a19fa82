/*
 * Hands the stored path to ImageRead on each read and turns an empty matrix into an error status
 * and false; a good frame is named by its file name without the directory.
 */
#include "lumivex/Capture/CaptureFromFile.h"

#include "lumivex/Capture/ImageRead.h"

#include <QFileInfo>

CaptureFromFile::CaptureFromFile(QString path) : FrameSource(UNIT_CONSTRUCT_STRING), path(path) {}

CaptureFromFile::~CaptureFromFile() = default;

bool CaptureFromFile::readNext(ReadFor, cv::Mat& frame, QString& name)
{
    frame = ImageRead().readImg(path);
    if (frame.empty()) {
        // Both operations report under getFrame's name.
        setStatusMessage(UnitStatusError, "Error from CaptureFromFile::getFrame(): File " + path + " not found");
        return false;
    }
    name = QFileInfo(path).fileName();
    return true;
}
