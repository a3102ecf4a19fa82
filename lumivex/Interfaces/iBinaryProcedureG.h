#pragma once

#include "lumivex/Interfaces/iUnitController.h"
#include "lumivex/LumivexExport.h"

// Two inputs, no result; success only through the unit status.
template <class T1, class T2>
class LUMIVEX_EXPORT iBinaryProcedureG : public virtual iUnitController
{
public:
    ~iBinaryProcedureG() override = default;
    virtual void calculate(T1* a, T2* b) = 0;
};
