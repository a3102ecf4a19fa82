#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/CompueSuccessRate.h"
#include "carvanta/Wrappers/ApplicationWrapper.h"
#include "lumivex/Base/InstanceCounting.h"

#include <QString>

// Rewrites the confidences of the found fat and meat points of the image
// result under outputKey from the values at which the search loops ended
// and the values of their first finds. The record changes in place;
// nothing is stored.
class CARVANTA_EXPORT CompueSuccessRateWrapper : public ApplicationWrapper<CompueSuccessRate>
{
    INSTANCE_COUNTED

public:
    // The scale keys are read only when both have two or more characters;
    // otherwise the meat confidence is computed from the scales 0 and 0.
    CompueSuccessRateWrapper(QString outputKey, QString firstThreshKey, QString threshKey, QString firstScaleKey,
                             QString scaleKey);
    ~CompueSuccessRateWrapper() override;

protected:
    void unitBody() override;

private:
    bool readsScales() const;

    QString outputKey;
    QString firstThreshKey;
    QString threshKey;
    QString firstScaleKey;
    QString scaleKey;
};
