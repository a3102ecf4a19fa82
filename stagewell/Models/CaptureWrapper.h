#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Capture/iCapture.h"
#include "stagewell/Models/UnitWrapper.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class CaptureInfo;

// Puts the next frame of a frame source into the Result. A source that
// fails stops the run with status flag 1; a source without a frame for any
// other reason (its end) stops it with flag 2.
class STAGEWELL_EXPORT CaptureWrapper : public UnitWrapper<iCapture>
{
    INSTANCE_COUNTED

public:
    // An empty infoKey stores no capture information.
    CaptureWrapper(iCapture* captureUnit, QString imageKey, QString infoKey);
    ~CaptureWrapper() override;

    void init(iCapture* captureUnit);

protected:
    void unitBody() override;

private:
    // The video source's record; only a CaptureFromVideo has one.
    CaptureInfo* captureInfo();

    QString imageKey;
    QString infoKey;
};
