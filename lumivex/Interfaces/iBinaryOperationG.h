#pragma once

#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

// Two inputs, a result that belongs to the unit (null on failure).
template <class TI1, class TI2, class TO>
class LUMIVEX_EXPORT iBinaryOperationG : public virtual iUnitController
{
public:
    ~iBinaryOperationG() override = default;
    virtual TO* calculate(TI1* input1, TI2* input2) = 0;
};
