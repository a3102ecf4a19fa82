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
    if (refuseMissing(operation, missingOperationArithemtic)) {
        return;
    }
    ImgOpenCV* input1 = getPortData<ImgOpenCV>(in1, true);
    ImgOpenCV* input2 = getPortData<ImgOpenCV>(in2, true);
    ImgOpenCV* input3 = getPortData<ImgOpenCV>(in3, true);
    if (!statusIsClear()) {
        return;
    }
    ImgOpenCV* result = operation->calculate(input1, input2, input3);
    storeUnlessUnitFailed(operation, out, result);
}
