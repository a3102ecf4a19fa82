#pragma once

#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

// One input; the unit writes pointers to its three results into the out-parameters.
template <class TI, class TO1, class TO2, class TO3>
class LUMIVEX_EXPORT iOperation1In3Out : public virtual iUnitController
{
public:
    ~iOperation1In3Out() override = default;
    virtual void calculate(TI* input, TO1** output1, TO2** output2, TO3** output3) = 0;
};
