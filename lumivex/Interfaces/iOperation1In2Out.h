#pragma once

#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

// One input; the unit writes pointers to its two results into the out-parameters.
template <class TI, class TO1, class TO2>
class LUMIVEX_EXPORT iOperation1In2Out : public virtual iUnitController
{
public:
    ~iOperation1In2Out() override = default;
    virtual void calculate(TI* input, TO1** output1, TO2** output2) = 0;
};
