#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/iPointFind.h"
#include "carvanta/Wrappers/ApplicationWrapper.h"
#include "lumivex/Base/InstanceCounting.h"

#include <QString>

// Runs a point finder on the image under imageKey and stores the finder's
// own record under pointKey: a point that was not found is stored all the
// same, as (-1, -1).
class CARVANTA_EXPORT FindPointWrapper : public ApplicationWrapper<iPointFind>
{
    INSTANCE_COUNTED

public:
    // The finder was made by the caller with new; the step owns it from now on.
    FindPointWrapper(iPointFind* finderUnit, QString imageKey, QString pointKey);
    ~FindPointWrapper() override;

protected:
    void unitBody() override;

private:
    QString imageKey;
    QString pointKey;
};
