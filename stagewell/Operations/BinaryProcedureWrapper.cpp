/*
 * Reads two images, passes them to a procedure and maps its unit's status into the Result.
 */
#include "stagewell/Operations/BinaryProcedureWrapper.h"

#include "lumivex/Base/TypeName.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iBinaryProcedure.h"

BinaryProcedureWrapper::BinaryProcedureWrapper(iBinaryProcedure* operation, QString in1, QString in2)
    : UnitWrapperBase(UNIT_CONSTRUCT_STRING), operation(operation), in1(in1), in2(in2)
{
}

BinaryProcedureWrapper::~BinaryProcedureWrapper()
{
    delete operation;
}

void BinaryProcedureWrapper::wrapperBody()
{
    if (refuseMissing(operation, missingOperationArithemtic)) {
        return;
    }
    // Left unset because readImages fills both slots before it tests the status; the array size
    // must match the number of keys or the call does not compile.
    ImgOpenCV* inputs[2];
    if (!readImages({in1, in2}, inputs)) {
        return;
    }
    operation->calculate(inputs[0], inputs[1]);
    mapUnitFailure(operation);
}
