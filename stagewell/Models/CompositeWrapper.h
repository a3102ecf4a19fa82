#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Base/WrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QList>
#include <QString>

// A sequence: runs its children in order on the same Result, and ends its
// list after a flow-control step that left the flow flag set.
class STAGEWELL_EXPORT CompositeWrapper : public WrapperBase
{
    INSTANCE_COUNTED

public:
    explicit CompositeWrapper(bool owns);
    CompositeWrapper(QString id, bool owns);
    ~CompositeWrapper() override;

    static CompositeWrapper* create(bool owns);
    static CompositeWrapper* create(QString id, bool owns);

    CompositeWrapper* appendStep(iWrapper* step);
    CompositeWrapper* next(iWrapper* step);

    void wrapperBody() override;
    void reset() override;

private:
    bool ownsSteps;
    QList<iWrapper*> steps;
};
