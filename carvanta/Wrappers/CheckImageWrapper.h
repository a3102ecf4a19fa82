#pragma once

#include "carvanta/CoreModels/CheckImage.h"
#include "carvanta/Wrappers/ApplicationWrapper.h"
#include "lumivex/Base/InstanceCounting.h"

#include <QString>

// Checks the image under imageKey and stores the unit's status code (a
// Carvanta::Status::Code) under statusKey on every run: a rejected image is
// no failure of the step. The step keeps the anonymous ID. Only the
// analysis pipeline makes one, so the class is not exported.
class CheckImageWrapper : public ApplicationWrapper<CheckImage>
{
    INSTANCE_COUNTED

public:
    CheckImageWrapper(QString imageKey, QString statusKey);
    ~CheckImageWrapper() override;

protected:
    void unitBody() override;

private:
    QString imageKey;
    QString statusKey;
};
