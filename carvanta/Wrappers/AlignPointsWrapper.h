#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/AlignPoints.h"
#include "carvanta/Wrappers/ApplicationWrapper.h"
#include "lumivex/Base/InstanceCounting.h"

#include <QString>

// Lines the skin and fat points up on one column, the meat point's when it
// was found, else the fat point's. The points change in place; nothing is
// stored.
class CARVANTA_EXPORT AlignPointsWrapper : public ApplicationWrapper<AlignPoints>
{
    INSTANCE_COUNTED

public:
    // Without a meat point: its key is never read.
    AlignPointsWrapper(QString skinKey, QString fatKey);
    // An empty meatKey means no meat point, as above.
    AlignPointsWrapper(QString skinKey, QString fatKey, QString meatKey);
    ~AlignPointsWrapper() override;

protected:
    void unitBody() override;

private:
    QString skinKey;
    QString fatKey;
    QString meatKey;
};
