#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/Metadata.h"
#include "lumivex/Base/Unit.h"

class ImgOpenCV;

// Reads the identifier and weight from the overlay text "id" or "id,weight".
class CARVANTA_EXPORT MetadataProcessor : public Unit
{
    INSTANCE_COUNTED

public:
    MetadataProcessor();
    ~MetadataProcessor() override;

    // The unit's own record, overwritten by every call.
    Metadata* retrieve(ImgOpenCV* image);

private:
    Metadata metadata;
};
