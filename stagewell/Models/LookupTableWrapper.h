#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Operations/LookupTable.h"
#include "stagewell/Models/UnitWrapper.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// Maps the 8-bit image under inKey through the host's function under
// functionKey (a Func<unsigned char, unsigned char>, not owned) with the
// step's own look-up table, asked anew on every run, and stores the mapped
// image under outKey. The step keeps the anonymous ID until init().
class STAGEWELL_EXPORT LookupTableWrapper : public UnitWrapper<LookupTable>
{
    INSTANCE_COUNTED

public:
    // The keys "InputImage", "TransformFunction" and "OutputImage".
    LookupTableWrapper();
    LookupTableWrapper(QString inKey, QString functionKey, QString outKey);
    ~LookupTableWrapper() override;

    void init();

protected:
    void unitBody() override;

private:
    QString inKey;
    QString functionKey;
    QString outKey;
};
