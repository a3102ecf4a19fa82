/*
 * Feeds one image to a procedure and maps its unit's status into the Result.
 */
#include "stagewell/Operations/UnaryProcedureWrapper.h"

#include "lumivex/Base/TypeName.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iUnaryProcedure.h"

UnaryProcedureWrapper::UnaryProcedureWrapper(iUnaryProcedure* operation, QString in)
    : UnitWrapperBase(UNIT_CONSTRUCT_STRING), operation(operation), in(in)
{
}

UnaryProcedureWrapper::~UnaryProcedureWrapper()
{
    delete operation;
}

void UnaryProcedureWrapper::wrapperBody()
{
    if (refuseMissing(operation, missingOperationArithemtic)) {
        return;
    }
    // An array of one, so that the single read goes through the same readImages test as the steps
    // with more inputs.
    ImgOpenCV* inputs[1];
    if (!readImages({in}, inputs)) {
        return;
    }
    operation->calculate(inputs[0]);
    mapUnitFailure(operation);
}
