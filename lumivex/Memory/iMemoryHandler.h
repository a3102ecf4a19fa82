#pragma once

#include "lumivex/LumivexExport.h"

// Decides which object an in-place operation works on: the caller's own or
// one the handler keeps.
template <class T>
class LUMIVEX_EXPORT iMemoryHandler
{
public:
    virtual ~iMemoryHandler() = default;
    virtual T* get(T* input) = 0;
};
