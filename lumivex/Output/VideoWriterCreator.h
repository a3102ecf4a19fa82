#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Data/VideoWriterOpenCV.h"
#include "lumivex/Interfaces/iUnaryOperationG.h"
#include "lumivex/LumivexExport.h"

#include <QString>

class CaptureInfo;

// Opens a new video file for the frames of a source, named after the moment
// of opening ("<date>" and "<time>" in the pattern) and sized and timed
// after the source's information. It keeps the last writer it opened: each
// call closes and deletes the previous one. The directory is not made; a
// writer that did not open shows at its first write.
class LUMIVEX_EXPORT VideoWriterCreator : public UnitFrame<iUnaryOperationG<CaptureInfo, VideoWriterOpenCV>>
{
    INSTANCE_COUNTED

public:
    // The path pattern is directory + "/" + pattern, the separator added even
    // after one that ends the directory; with an empty directory it is the
    // pattern alone, so the file goes into the working directory (or where an
    // absolute pattern says).
    VideoWriterCreator(QString directory, QString pattern, int fourcc);
    ~VideoWriterCreator() override;

    // NULL, with status 1, when there is no information; the previous writer
    // then stays.
    VideoWriterOpenCV* calculate(CaptureInfo* info) override;

private:
    QString pathPattern;
    int fourcc;
    OwnedResult<VideoWriterOpenCV> writer;
};
