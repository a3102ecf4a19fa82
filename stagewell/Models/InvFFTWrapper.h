#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Operations/InvFFT.h"
#include "stagewell/Models/UnitWrapper.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// Turns the magnitude and phase under their keys back into an 8-bit image of
// the size of the image under referenceKey, with the step's own InvFFT, and
// stores it under outKey. Any non-zero status of the unit stops the run with
// that very status as the flag.
class STAGEWELL_EXPORT InvFFTWrapper : public UnitWrapper<InvFFT>
{
    INSTANCE_COUNTED

public:
    InvFFTWrapper(QString referenceKey, QString magnitudeKey, QString phaseKey, QString outKey);
    ~InvFFTWrapper() override;

protected:
    void unitBody() override;

private:
    QString referenceKey;
    QString magnitudeKey;
    QString phaseKey;
    QString outKey;
};
