#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/iShow.h"

#include <QString>

class ImgOpenCV;

// Shows images in a named window of OpenCV's window system. It opens the
// window at its first show and destroys it with itself; it never waits for
// a key, so the window is drawn when the host lets the window system run.
// Where no window can open (no display), a show is status 1 with the reason.
class LUMIVEX_EXPORT ShowImage : public UnitFrame<iShow>
{
    INSTANCE_COUNTED

public:
    explicit ShowImage(QString windowName);
    ~ShowImage() override;

    void show(ImgOpenCV* image) override;
    // One flag for the unit: only the first successful show opens a window,
    // plain and of the image's size, under the name of that call.
    virtual void show(QString name, ImgOpenCV* image);

private:
    QString windowName;
    bool windowCreated;
};
