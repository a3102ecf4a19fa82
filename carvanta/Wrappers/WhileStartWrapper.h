#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/UnitWrapperBase.h"

#include <QString>

// Runs just before a search loop: marks the next pass as the first one and
// starts the search value and its first-find copy at a value chosen by the
// fourth setting value of the overlay and by the kind of loop. It changes
// the pointees of its keys in place and stores nothing.
class CARVANTA_EXPORT WhileStartWrapper : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    // skinFatMode: the start values of the skin/fat loop, else of the meat loop.
    WhileStartWrapper(QString flagKey, QString valueKey, QString firstKey, QString setupKey, bool skinFatMode);
    ~WhileStartWrapper() override;

    void wrapperBody() override;

private:
    int startValue(double setting) const;

    QString flagKey;
    QString valueKey;
    QString firstKey;
    QString setupKey;
    bool skinFatMode;
};
