#include "lumivex/Output/VideoWriterCreator.h"

#include "lumivex/Output/FileNamePattern.h"

#include <QDateTime>

VideoWriterCreator::VideoWriterCreator(QString directory, QString pattern, int fourcc)
    : UnitFrame(UNIT_CONSTRUCT_STRING),
      // Without a directory the separator would put the file at the root of
      // the file system; the image saver uses the working directory then.
      pathPattern(directory.isEmpty() ? pattern : directory + "/" + pattern),
      fourcc(fourcc),
      writer(nullptr)
{
}

VideoWriterCreator::~VideoWriterCreator() = default;

VideoWriterOpenCV* VideoWriterCreator::calculate(CaptureInfo* info)
{
    if (info == nullptr) {
        setStatusMessage(UnitStatusError,
                         "Error from VideoWriterCreator::calculate(CaptureInfo *info): Capture info is NULL.");
        return nullptr;
    }
    const QString path = FileNamePattern::withDateAndTime(pathPattern, QDateTime::currentDateTime());
    // Closed first: a pattern without placeholders names the same file again.
    writer.clear();
    return writer.replace(new VideoWriterOpenCV(path, fourcc, info));
}
