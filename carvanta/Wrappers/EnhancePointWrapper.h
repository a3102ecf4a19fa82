#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/EnhancePoint.h"
#include "carvanta/Wrappers/ApplicationWrapper.h"
#include "lumivex/Base/InstanceCounting.h"

#include <QString>

// Moves the found point under pointKey to a better place in the grey image
// under imageKey: mode 2 up within its own contour, mode 3 to the top of the
// largest contour inside it, any other mode not at all. The point changes
// in place; nothing is stored.
class CARVANTA_EXPORT EnhancePointWrapper : public ApplicationWrapper<EnhancePoint>
{
    INSTANCE_COUNTED

public:
    // enhanceFlag is the unit's own setting for the moves of mode 3.
    EnhancePointWrapper(int mode, QString pointKey, QString imageKey, bool enhanceFlag);
    ~EnhancePointWrapper() override;

protected:
    void unitBody() override;

private:
    QString pointKey;
    QString imageKey;
    int mode;
};
