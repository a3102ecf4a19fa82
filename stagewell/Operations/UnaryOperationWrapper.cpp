/*
 * Lets a memory handler supply the image, runs an operation on it in place and stores that same
 * image unless the unit failed.
 */
#include "stagewell/Operations/UnaryOperationWrapper.h"

#include "lumivex/Base/TypeName.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iUnaryOperation.h"
#include "lumivex/Memory/iImageMemoryHandler.h"

UnaryOperationWrapper::UnaryOperationWrapper(iImageMemoryHandler* handler, iUnaryOperation* operation, QString in,
                                             QString out)
    : UnitWrapperBase(UNIT_CONSTRUCT_STRING), handler(handler), operation(operation), in(in), out(out)
{
}

UnaryOperationWrapper::~UnaryOperationWrapper()
{
    delete operation;
    delete handler;
}

// The operation is tested first and || stops at the first refusal, so with both parts missing only
// the operation's text is reported.
void UnaryOperationWrapper::wrapperBody()
{
    // Without a handler there is no image to work on: refused like a missing
    // operation rather than called through NULL.
    if (refuseMissing(operation, missingOperationArithemtic) ||
        refuseMissing(handler, "Null pointer argument. Memory handler can not be null.")) {
        return;
    }
    ImgOpenCV* input = getPortData<ImgOpenCV>(in, true);
    if (!statusIsClear()) {
        return;
    }
    // The handler is asked only after the read succeeded, so it does not get the input of a failed
    // read.
    ImgOpenCV* image = handler->get(input);
    operation->calculate(image);
    storeUnlessUnitFailed(operation, out, image);
}
