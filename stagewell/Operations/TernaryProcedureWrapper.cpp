/*
 * Feeds three images to a procedure and maps its unit's status into the Result.
 */
#include "stagewell/Operations/TernaryProcedureWrapper.h"

#include "lumivex/Base/TypeName.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iTernaryProcedure.h"

TernaryProcedureWrapper::TernaryProcedureWrapper(iTernaryProcedure* operation, QString in1, QString in2,
                                                 QString in3)
    : UnitWrapperBase(UNIT_CONSTRUCT_STRING), operation(operation), in1(in1), in2(in2), in3(in3)
{
}

TernaryProcedureWrapper::~TernaryProcedureWrapper()
{
    delete operation;
}

void TernaryProcedureWrapper::wrapperBody()
{
    if (refuseMissing(operation, missingOperationArithemtic)) {
        return;
    }
    ImgOpenCV* inputs[3];
    // One failed read is enough to skip the procedure, so it does not run on a partly filled set
    // of images.
    if (!readImages({in1, in2, in3}, inputs)) {
        return;
    }
    operation->calculate(inputs[0], inputs[1], inputs[2]);
    // The returned bool is not needed: nothing is stored afterwards that a failure would have to
    // skip.
    mapUnitFailure(operation);
}
