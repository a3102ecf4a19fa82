/*
 * Feeds three images to an operation and stores what it returns, unless a read or the unit failed.
 */
#include "stagewell/Operations/TernaryOperationWrapper.h"

#include "lumivex/Base/TypeName.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iTernaryOperation.h"

TernaryOperationWrapper::TernaryOperationWrapper(iTernaryOperation* operation, QString in1, QString in2, QString in3,
                                                 QString out)
    : UnitWrapperBase(UNIT_CONSTRUCT_STRING), operation(operation), in1(in1), in2(in2), in3(in3), out(out)
{
}

TernaryOperationWrapper::~TernaryOperationWrapper()
{
    delete operation;
}

void TernaryOperationWrapper::wrapperBody()
{
    // Tested before the reads, so a step without an operation reports that and not a missing
    // image.
    if (refuseMissing(operation, missingOperationArithemtic)) {
        return;
    }
    ImgOpenCV* inputs[3];
    if (!readImages({in1, in2, in3}, inputs)) {
        return;
    }
    ImgOpenCV* result = operation->calculate(inputs[0], inputs[1], inputs[2]);
    // On unit failure the result pointer is dropped here and nothing is set under `out`.
    storeUnlessUnitFailed(operation, out, result);
}
