#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Edges/iEdge.h"
#include "stagewell/Models/UnitWrapper.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// Runs an edge detector on the image under inKey (with the image under
// secondKey as its mask when useSecond is set) and stores the detector's edge
// image under outKey. The threshold is either fixed at construction or read
// from the int under thresholdKey before every call.
class STAGEWELL_EXPORT EdgeWrapper : public UnitWrapper<iEdge>
{
    INSTANCE_COUNTED

public:
    EdgeWrapper(iEdge* edgeUnit, bool useSecond, QString inKey, QString secondKey, QString thresholdKey,
                QString outKey);
    // Sets the threshold once; no key is read for it.
    EdgeWrapper(iEdge* edgeUnit, bool useSecond, QString inKey, QString secondKey, int threshold, QString outKey);
    ~EdgeWrapper() override;

    void init(iEdge* edgeUnit);

protected:
    void unitBody() override;

private:
    QString inKey;
    QString secondKey;
    QString outKey;
    QString thresholdKey;
    bool useSecond;
};
