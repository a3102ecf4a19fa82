#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/UnitWrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class iImageMemoryHandler;
class iUnaryOperation;

// Runs an in-place image operation as a step: the memory handler decides
// whether the operation works on the image under `in` or on the handler's
// copy, and that image is stored under `out`. It owns the operation and the
// handler.
class STAGEWELL_EXPORT UnaryOperationWrapper : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    UnaryOperationWrapper(iImageMemoryHandler* handler, iUnaryOperation* operation, QString in, QString out);
    ~UnaryOperationWrapper() override;

    void wrapperBody() override;

private:
    iImageMemoryHandler* handler;
    iUnaryOperation* operation;
    QString in;
    QString out;
};
