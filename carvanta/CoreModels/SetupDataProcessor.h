#pragma once

#include "carvanta/CarvantaExport.h"
#include "carvanta/CoreModels/SetupData.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iUnaryOperationG.h"

class ImgOpenCV;

// Reads the four setting values of the overlay.
class CARVANTA_EXPORT SetupDataProcessor : public UnitFrame<iUnaryOperationG<ImgOpenCV, SetupData>>
{
    INSTANCE_COUNTED

public:
    SetupDataProcessor();
    ~SetupDataProcessor() override;

    // The unit's own record, overwritten by every call.
    SetupData* calculate(ImgOpenCV* image) override;

private:
    SetupData setupData;
};
