#include "stagewell/Operations/BinaryOperationWrapper.h"

#include "lumivex/Base/TypeName.h"
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iBinaryOperation.h"

BinaryOperationWrapper::BinaryOperationWrapper(iBinaryOperation* operation, QString in1, QString in2, QString out)
    : UnitWrapperBase(UNIT_CONSTRUCT_STRING), operation(operation), in1(in1), in2(in2), out(out)
{
}

BinaryOperationWrapper::~BinaryOperationWrapper()
{
    delete operation;
}

void BinaryOperationWrapper::wrapperBody()
{
    if (refuseMissing(operation, missingOperationArithemtic)) {
        return;
    }
    ImgOpenCV* input1 = getPortData<ImgOpenCV>(in1, true);
    ImgOpenCV* input2 = getPortData<ImgOpenCV>(in2, true);
    if (!statusIsClear()) {
        return;
    }
    ImgOpenCV* result = operation->calculate(input1, input2);
    storeUnlessUnitFailed(operation, out, result);
}
