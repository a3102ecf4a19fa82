#pragma once

#include "lumivex/LumivexExport.h"

// A function of one value that hosts derive from to hand their own mapping
// to a unit, such as the look-up table. The unit only calls apply and never
// deletes the object.
template <class In, class Out>
class LUMIVEX_EXPORT Func
{
public:
    virtual ~Func() = default;
    virtual Out apply(In value) = 0;
};
