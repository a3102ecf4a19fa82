#pragma once

#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

// Three inputs, a result that belongs to the unit (null on failure).
template <class TI1, class TI2, class TI3, class TO>
class LUMIVEX_EXPORT iTernaryOperationG : public virtual iUnitController
{
public:
    ~iTernaryOperationG() override = default;
    virtual TO* calculate(TI1* input1, TI2* input2, TI3* input3) = 0;
};
