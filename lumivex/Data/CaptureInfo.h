#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"

// A video source at one moment: frame rate, position of the frame just read
// and frame size. The values are fixed at construction.
class LUMIVEX_EXPORT CaptureInfo
{
    INSTANCE_COUNTED

public:
    CaptureInfo(int fps, int actualFrame, int imageWidth, int imageHeight);
    virtual ~CaptureInfo();

    int getFps();
    int getActualFrame();
    int getImageWidth();
    int getImageHeight();

private:
    int fps;
    int actualFrame;
    int imageWidth;
    int imageHeight;
};
