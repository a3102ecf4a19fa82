#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/WrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// Publishes the pointer stored under the source key under the target key as
// well; the object itself is not copied. An absent source gives NULL under
// the target, with the Result's warning, and no failure.
class STAGEWELL_EXPORT CopyWrapper : public WrapperBase
{
    INSTANCE_COUNTED

public:
    CopyWrapper(QString source, QString target);
    ~CopyWrapper() override;

    void wrapperBody() override;

private:
    QString source;
    QString target;
};
