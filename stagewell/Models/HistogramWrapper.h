#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Operations/iHistogram.h"
#include "stagewell/Models/UnitWrapper.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// Draws the grey-level histogram of the image under inKey, under the mask
// under maskKey when that key is set, and stores the chart under outKey.
// An empty input or output key is replaced by its default.
class STAGEWELL_EXPORT HistogramWrapper : public UnitWrapper<iHistogram>
{
    INSTANCE_COUNTED

public:
    // The keys "HistogramInput" and "HistogramOutput", no mask.
    explicit HistogramWrapper(iHistogram* histogramUnit);
    // No mask.
    HistogramWrapper(iHistogram* histogramUnit, QString inKey, QString outKey);
    // An empty maskKey means no mask.
    HistogramWrapper(iHistogram* histogramUnit, QString inKey, QString maskKey, QString outKey);
    ~HistogramWrapper() override;

    void init();

protected:
    void unitBody() override;

private:
    QString inKey;
    QString maskKey;
    QString outKey;
};
