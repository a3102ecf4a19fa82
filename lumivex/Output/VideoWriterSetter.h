#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iBinaryProcedureG.h"
#include "lumivex/LumivexExport.h"

class ImgOpenCV;
class VideoWriterOpenCV;

// Appends one frame to a video writer and turns a failed write into status
// 1 with the writer's reason. The writer belongs to whoever made it.
class LUMIVEX_EXPORT VideoWriterSetter : public UnitFrame<iBinaryProcedureG<ImgOpenCV, VideoWriterOpenCV>>
{
    INSTANCE_COUNTED

public:
    VideoWriterSetter();
    ~VideoWriterSetter() override;

    // Works whatever the status, so a failure stays reported while later
    // frames are still offered.
    void calculate(ImgOpenCV* frame, VideoWriterOpenCV* writer) override;
};
