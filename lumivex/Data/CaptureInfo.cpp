/*
 * Stores four integers exactly as given, with no range check, and returns them by value; a later
 * frame needs a new object.
 */
#include "lumivex/Data/CaptureInfo.h"

CaptureInfo::CaptureInfo(int fps, int actualFrame, int imageWidth, int imageHeight)
    : fps(fps), actualFrame(actualFrame), imageWidth(imageWidth), imageHeight(imageHeight)
{
}

CaptureInfo::~CaptureInfo() = default;

int CaptureInfo::getFps()
{
    return fps;
}

int CaptureInfo::getActualFrame()
{
    return actualFrame;
}

int CaptureInfo::getImageWidth()
{
    return imageWidth;
}

int CaptureInfo::getImageHeight()
{
    return imageHeight;
}
