#pragma once

#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

// One input, a result that belongs to the unit (null on failure).
template <class TI, class TO>
class LUMIVEX_EXPORT iUnaryOperationG : public virtual iUnitController
{
public:
    ~iUnaryOperationG() override = default;
    virtual TO* calculate(TI* input) = 0;
};
