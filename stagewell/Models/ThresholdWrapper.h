#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Filters/Threshold.h"
#include "stagewell/Models/UnitWrapper.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class ImageCopyHandler;

// Thresholds a private copy of the image under inKey with a unit of its own
// and stores the copy under outKey; the image in the Result stays as it was.
// A set thresholdKey or maxValKey names an int that replaces the unit's
// threshold or maximum value before each call, and the unit keeps it.
class STAGEWELL_EXPORT ThresholdWrapper : public UnitWrapper<Threshold>
{
    INSTANCE_COUNTED

public:
    ThresholdWrapper(int threshold, int maxVal, Threshold::ThresholdType type, QString inKey, QString outKey,
                     QString thresholdKey, QString maxValKey);
    ~ThresholdWrapper() override;

protected:
    void unitBody() override;

private:
    // Holds the copy; the same image object is stored on every run.
    ImageCopyHandler* copyHandler;
    QString inKey;
    QString outKey;
    QString thresholdKey;
    QString maxValKey;
};
