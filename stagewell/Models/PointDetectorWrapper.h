#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Features/iPointDetector.h"
#include "stagewell/Models/UnitWrapper.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// Runs a point detector on the image under inKey and stores the detector's
// list of points under outKey.
class STAGEWELL_EXPORT PointDetectorWrapper : public UnitWrapper<iPointDetector>
{
    INSTANCE_COUNTED

public:
    PointDetectorWrapper(iPointDetector* detectorUnit, QString inKey, QString outKey);
    ~PointDetectorWrapper() override;

    void init();

protected:
    void unitBody() override;

private:
    QString inKey;
    QString outKey;
};
