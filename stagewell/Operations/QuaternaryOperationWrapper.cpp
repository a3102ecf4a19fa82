/*
 * Feeds four images to an operation and stores what it returns, unless a read or the unit failed.
 */
#include "stagewell/Operations/QuaternaryOperationWrapper.h"

#include "lumivex/Base/TypeName.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iQuaternaryOperation.h"

QuaternaryOperationWrapper::QuaternaryOperationWrapper(iQuaternaryOperation* operation, QString in1, QString in2,
                                                       QString in3, QString in4, QString out)
    : UnitWrapperBase(UNIT_CONSTRUCT_STRING), operation(operation), in1(in1), in2(in2), in3(in3), in4(in4), out(out)
{
}

QuaternaryOperationWrapper::~QuaternaryOperationWrapper()
{
    // Deleting null does nothing, so a step built without an operation can still be destroyed.
    delete operation;
}

void QuaternaryOperationWrapper::wrapperBody()
{
    if (refuseMissing(operation, "QuaternaryOperation pointer can not be null.")) {
        return;
    }
    ImgOpenCV* inputs[4];
    // The order of the keys fixes the order of the arguments: in1 lands in inputs[0] and in4 in
    // inputs[3].
    if (!readImages({in1, in2, in3, in4}, inputs)) {
        return;
    }
    ImgOpenCV* result = operation->calculate(inputs[0], inputs[1], inputs[2], inputs[3]);
    storeUnlessUnitFailed(operation, out, result);
}
