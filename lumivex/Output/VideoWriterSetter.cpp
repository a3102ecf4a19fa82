/*
 * Passes a frame to a video writer and reports a failed write through the unit's own status.
 */
#include "lumivex/Output/VideoWriterSetter.h"

#include "lumivex/Data/VideoWriterOpenCV.h"

namespace
{
// Two blanks before "Writer error: ", as hosts see it.
const char* const writeFailure =
    "Error from VideoWriterSetter::calculate(ImgOpenCV *frame, VideoWriterOpenCV *writer):  Writer error: ";
}

VideoWriterSetter::VideoWriterSetter() : UnitFrame(UNIT_CONSTRUCT_STRING) {}

VideoWriterSetter::~VideoWriterSetter() = default;

void VideoWriterSetter::calculate(ImgOpenCV* frame, VideoWriterOpenCV* writer)
{
    if (writer == nullptr) {
        setStatusMessage(UnitStatusError, QString(writeFailure) + "Writer is NULL.");
        return;
    }
    // Only a failure touches the status, copying the writer's reason; a successful write leaves an
    // earlier error standing.
    if (!writer->writeImg(frame)) {
        setStatusMessage(UnitStatusError, QString(writeFailure) + writer->getStatusMsg());
    }
}
