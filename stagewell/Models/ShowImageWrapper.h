#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Operations/ShowImage.h"
#include "stagewell/Models/UnitWrapper.h"
#include "stagewell/StagewellExport.h"

#include <QString>

// Shows the image under inKey in the named window of the step's own
// ShowImage, which opens it at its first show and closes it with itself.
// The display is for watching a pipeline: a refusal of the unit stays its
// own and never stops the run. A step made disabled does nothing at all.
class STAGEWELL_EXPORT ShowImageWrapper : public UnitWrapper<ShowImage>
{
    INSTANCE_COUNTED

public:
    ShowImageWrapper(QString windowName, QString inKey, bool enabled);
    ~ShowImageWrapper() override;

    void init(QString windowName);

protected:
    void unitBody() override;

private:
    bool enabled;
    QString inKey;
};
