#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/MeatPrepocesor.h"
#include "carvanta/Wrappers/ApplicationWrapper.h"
#include "lumivex/Base/InstanceCounting.h"

#include <QString>

// Turns the grey cut-out under imageKey into the mask in which the meat
// layer is searched, at the scale in percent under scaleKey, and stores the
// unit's own image under outKey: the same image on every run.
class CARVANTA_EXPORT MeatPrepocesorWrapper : public ApplicationWrapper<MeatPrepocesor>
{
    INSTANCE_COUNTED

public:
    MeatPrepocesorWrapper(QString imageKey, QString outKey, QString scaleKey);
    ~MeatPrepocesorWrapper() override;

protected:
    void unitBody() override;

private:
    QString imageKey;
    QString outKey;
    QString scaleKey;
};
