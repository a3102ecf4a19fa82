#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/UnitWrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// Writes the line "Image: " and the name of the image under inKey to
// standard output, byte for byte, so a host can follow which image a
// pipeline is at. It stores nothing.
class STAGEWELL_EXPORT ShowImageNameWrapper : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    explicit ShowImageNameWrapper(QString inKey);
    ~ShowImageNameWrapper() override;

    void wrapperBody() override;

private:
    QString inKey;
};
