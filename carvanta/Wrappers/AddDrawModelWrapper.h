#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "stagewell/Models/UnitWrapperBase.h"

#include <QString>

// Hands the skin, fat and meat points of the image result under outputKey
// to the draw model under drawModelKey, for a drawing step after it to mark
// them. Only the analysis's drawing list makes one, so the class is not
// exported.
class AddDrawModelWrapper : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    AddDrawModelWrapper(QString outputKey, QString drawModelKey);
    ~AddDrawModelWrapper() override;

    void wrapperBody() override;

private:
    QString outputKey;
    QString drawModelKey;
};
