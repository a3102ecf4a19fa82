#pragma once

#include "carvanta/CoreModels/MetadataProcessor.h"
#include "carvanta/Wrappers/ApplicationWrapper.h"
#include "lumivex/Base/InstanceCounting.h"

#include <QString>

// Reads the identifier and weight from the overlay of the image under
// imageKey and stores the unit's Metadata record under metadataKey. A value
// that was not read is -1 in the record, no failure of the step. Only the
// analysis pipeline makes one, so the class is not exported.
class MetadataProcessorWrapper : public ApplicationWrapper<MetadataProcessor>
{
    INSTANCE_COUNTED

public:
    MetadataProcessorWrapper(QString imageKey, QString metadataKey);
    ~MetadataProcessorWrapper() override;

protected:
    void unitBody() override;

private:
    QString imageKey;
    QString metadataKey;
};
