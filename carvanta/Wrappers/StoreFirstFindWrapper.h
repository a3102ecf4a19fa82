#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/UnitWrapperBase.h"

#include <QString>

// Runs at the end of every pass of a search loop: the first pass that finds
// the point copies the search value into the first-find copy; a pass
// without a find arms the step again. The arming outlives loops, images and
// runs, since nothing resets it.
class CARVANTA_EXPORT StoreFirstFindWrapper : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    StoreFirstFindWrapper(QString valueKey, QString pointKey, QString firstKey);
    ~StoreFirstFindWrapper() override;

    void wrapperBody() override;

private:
    QString valueKey;
    QString pointKey;
    QString firstKey;
    bool armed;
};
