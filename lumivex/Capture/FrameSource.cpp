#include "lumivex/Capture/FrameSource.h"

#include "lumivex/Data/ImgOpenCV.h"

#include <utility>

namespace
{
// Puts the frame into image as setImg would: the image's old pixels are
// released and it holds the frame in a buffer of its own. A frame that alone
// holds all of its buffer, as a freshly decoded one does, hands that buffer
// over: a copy would give the same and cost, for an image near the decode
// limit, a second frame in memory and its copying time.
void deliver(ImgOpenCV& image, cv::Mat& next)
{
    const bool soleOwner = next.u != nullptr && next.u->refcount == 1 && next.data == next.datastart &&
                           next.dataend == next.datalimit;
    if (!soleOwner) {
        image.setImg(next);
        return;
    }
    cv::Mat& held = *image.getData();
    held.release();
    held = std::move(next);
}
}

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
        frame.replace(new ImgOpenCV());
    }
    // Pointers handed out earlier now show the new frame.
    deliver(*frame.get(), next);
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
    deliver(*target, next);
    target->setName(name.toUtf8().toStdString());
    return true;
}

void FrameSource::setEndOfInput()
{
    setStatusMessage(UnitStatusEndOfInput, "All files has been loaded");
}
