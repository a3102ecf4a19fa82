#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/CreateImageOutput.h"
#include "carvanta/Wrappers/ApplicationWrapper.h"
#include "lumivex/Base/InstanceCounting.h"

#include <QString>

// Fills the image result from the points found in the cut-out: the path of
// the image numbered under imgNumKey, and the skin, fat and meat points
// moved by the cut-out's corner under offsetKey. Stores the unit's own
// record under outKey: the same record on every run.
class CARVANTA_EXPORT CreateImageOutputWrapper : public ApplicationWrapper<CreateImageOutput>
{
    INSTANCE_COUNTED

public:
    // Without a meat point: the result's meat point is (-1, -1).
    CreateImageOutputWrapper(QString inputKey, QString imgNumKey, QString offsetKey, QString skinKey, QString fatKey,
                             QString outKey);
    // An empty meatKey means no meat point, as above.
    CreateImageOutputWrapper(QString inputKey, QString imgNumKey, QString offsetKey, QString skinKey, QString fatKey,
                             QString meatKey, QString outKey);
    ~CreateImageOutputWrapper() override;

protected:
    void unitBody() override;

private:
    QString inputKey;
    QString imgNumKey;
    QString skinKey;
    QString offsetKey;
    QString fatKey;
    QString meatKey;
    QString outKey;
};
