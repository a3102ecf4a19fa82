/*
 * Passes its own ID and missing-operation text to the generic two-image step, which reads,
 * calculates and stores.
 */
#include "stagewell/Operations/BinaryOperationWrapper.h"

#include "lumivex/Base/TypeName.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iBinaryOperation.h"

BinaryOperationWrapper::BinaryOperationWrapper(iBinaryOperation* operation, QString in1, QString in2, QString out)
    : BinaryOperationWrapperG<ImgOpenCV, ImgOpenCV, ImgOpenCV>(operation, in1, in2, out, UNIT_CONSTRUCT_STRING,
                                                               missingOperationArithemtic)
{
}

// The base class deletes the operation; deleting it here too would free it twice.
BinaryOperationWrapper::~BinaryOperationWrapper() = default;
