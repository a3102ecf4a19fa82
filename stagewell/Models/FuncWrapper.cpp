#include "stagewell/Models/FuncWrapper.h"

#include "stagewell/Base/Result.h"

FuncWrapper::FuncWrapper(void (*function)(Result*)) : WrapperBase("anonymousWrapperId"), function(function)
{
    setID("FuncWrapper");
}

FuncWrapper::~FuncWrapper() = default;

void FuncWrapper::wrapperBody()
{
    if (getData() == nullptr || getData()->getStatusFlag() != ResultStatusOk) {
        return;
    }
    if (function == nullptr) {
        getData()->setStatusFlag(ResultStatusError, "Function wrapper doesn't have setted pointer to function.");
        return;
    }
    // The step is attached to an iResult, the function takes a Result: a
    // host's own store would otherwise reach it through a wrong pointer.
    Result* result = dynamic_cast<Result*>(getData());
    if (result == nullptr) {
        getData()->setStatusFlag(ResultStatusError, createError("The attached store is not a Result."));
        return;
    }
    function(result);
}
