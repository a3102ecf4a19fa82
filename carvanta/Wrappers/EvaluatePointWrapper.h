#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/EvaluatePoint.h"
#include "carvanta/Wrappers/ApplicationWrapper.h"
#include "lumivex/Base/InstanceCounting.h"

#include <QString>

// Checks the found point under pointKey against the one-channel 8-bit image
// under imageKey and marks it not found, in place, when its grey value is
// too far from the brightest around it. Nothing is stored.
class CARVANTA_EXPORT EvaluatePointWrapper : public ApplicationWrapper<EvaluatePoint>
{
    INSTANCE_COUNTED

public:
    EvaluatePointWrapper(QString pointKey, QString imageKey);
    ~EvaluatePointWrapper() override;

protected:
    void unitBody() override;

private:
    QString pointKey;
    QString imageKey;
};
