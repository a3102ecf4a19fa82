#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Operations/FFT.h"
#include "stagewell/Models/UnitWrapper.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// Transforms the one-channel image under inKey with the step's own FFT and
// stores the centred magnitude and phase under their keys. Any non-zero
// status of the unit stops the run with that very status as the flag.
class STAGEWELL_EXPORT FFTWrapper : public UnitWrapper<FFT>
{
    INSTANCE_COUNTED

public:
    FFTWrapper(QString inKey, QString magnitudeKey, QString phaseKey);
    ~FFTWrapper() override;

protected:
    void unitBody() override;

private:
    QString inKey;
    QString magnitudeKey;
    QString phaseKey;
};
