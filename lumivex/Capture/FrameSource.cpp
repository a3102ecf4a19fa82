#include "lumivex/Capture/FrameSource.h"

#include "lumivex/Data/ImgOpenCV.h"

FrameSource::FrameSource(QString unitName) : UnitFrame(unitName), frame(nullptr) {}

FrameSource::~FrameSource() = default;

ImgOpenCV* FrameSource::getFrame()
{
    cv::Mat next;
    QString name;
    if (!readNext(ReadFor::GetFrame, next, name)) {
        return nullptr;
    }
    if (frame.get() == nullptr) {
        frame.replace(new ImgOpenCV(next));
    } else {
        // Pointers handed out earlier now show the new frame.
        frame->setImg(next);
    }
    frame->setName(name.toUtf8().toStdString());
    return frame.get();
}

bool FrameSource::fillFrame(ImgOpenCV* target)
{
    cv::Mat next;
    QString name;
    if (!readNext(ReadFor::FillFrame, next, name)) {
        return false;
    }
    target->setImg(next);
    target->setName(name.toUtf8().toStdString());
    return true;
}

void FrameSource::setEndOfInput()
{
    setStatusMessage(UnitStatusEndOfInput, "All files has been loaded");
}
