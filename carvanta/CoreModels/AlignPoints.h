#pragma once

#include "carvanta/CarvantaExport.h"
#include "lumivex/Base/Unit.h"

class FindPointData;

// Gives the skin point, and with a found meat point also the fat point, one
// common column; rows never change.
class CARVANTA_EXPORT AlignPoints : public Unit
{
    INSTANCE_COUNTED

public:
    AlignPoints();
    ~AlignPoints() override;

    // meat may be NULL.
    void align(FindPointData* skin, FindPointData* fat, FindPointData* meat);
};
