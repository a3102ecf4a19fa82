/*
 * Runs the overlay reader on an image and publishes its record for later steps.
 */
#include "carvanta/Wrappers/MetadataProcessorWrapper.h"

#include "lumivex/Data/ImgOpenCV.h"

MetadataProcessorWrapper::MetadataProcessorWrapper(QString imageKey, QString metadataKey)
    : ApplicationWrapper<MetadataProcessor>(new MetadataProcessor), imageKey(imageKey), metadataKey(metadataKey)
{
    setID("MetadataProcessorWrapper");
}

MetadataProcessorWrapper::~MetadataProcessorWrapper() = default;

void MetadataProcessorWrapper::unitBody()
{
    ImgOpenCV* image = getPortData<ImgOpenCV>(imageKey, true);
    if (!statusIsClear()) {
        return;
    }
    Metadata* record = unit->retrieve(image);
    // Only a NULL record counts as failure, so one with unread values of -1 is still stored,
    // whatever the unit's status.
    if (!mapResultFailure(record)) {
        storeToResult(metadataKey, record);
    }
}
