#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/TypeName.h"
#include "lumivex/Interfaces/iBinaryOperationG.h"
#include "stagewell/Models/UnitWrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class ImgOpenCV;
class iDrawModel;

// Runs an iBinaryOperationG as a step: reads the inputs under `in1` and
// `in2` and stores the operation's result under `out`. It owns the
// operation, not what it stores. Its ID is the encoded type name of the
// instance. It is also the body of BinaryOperationWrapper, which differs
// only in its ID and its text for a missing operation.
template <class TI1, class TI2, class TO>
class STAGEWELL_EXPORT BinaryOperationWrapperG : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    BinaryOperationWrapperG(iBinaryOperationG<TI1, TI2, TO>* operation, QString in1, QString in2, QString out);
    ~BinaryOperationWrapperG() override;

    void wrapperBody() override;

protected:
    // For a step class built on this one: its own ID and missing-operation text.
    BinaryOperationWrapperG(iBinaryOperationG<TI1, TI2, TO>* operation, QString in1, QString in2, QString out,
                            QString id, const char* missingText);

private:
    iBinaryOperationG<TI1, TI2, TO>* operation;
    QString in1;
    QString in2;
    QString out;
    const char* missingText;
};

template <class TI1, class TI2, class TO>
BinaryOperationWrapperG<TI1, TI2, TO>::BinaryOperationWrapperG(iBinaryOperationG<TI1, TI2, TO>* operation,
                                                               QString in1, QString in2, QString out)
    : BinaryOperationWrapperG(operation, in1, in2, out, UNIT_CONSTRUCT_STRING, missingOperationArithmetic)
{
}

template <class TI1, class TI2, class TO>
BinaryOperationWrapperG<TI1, TI2, TO>::BinaryOperationWrapperG(iBinaryOperationG<TI1, TI2, TO>* operation,
                                                               QString in1, QString in2, QString out, QString id,
                                                               const char* missingText)
    : UnitWrapperBase(id), operation(operation), in1(in1), in2(in2), out(out), missingText(missingText)
{
}

template <class TI1, class TI2, class TO>
BinaryOperationWrapperG<TI1, TI2, TO>::~BinaryOperationWrapperG()
{
    delete operation;
}

template <class TI1, class TI2, class TO>
void BinaryOperationWrapperG<TI1, TI2, TO>::wrapperBody()
{
    if (refuseMissing(operation, missingText)) {
        return;
    }
    TI1* input1 = getPortData<TI1>(in1, true);
    TI2* input2 = getPortData<TI2>(in2, true);
    if (!statusIsClear()) {
        return;
    }
    TO* result = operation->calculate(input1, input2);
    storeUnlessUnitFailed(operation, out, result);
}

extern template class BinaryOperationWrapperG<ImgOpenCV, iDrawModel, ImgOpenCV>;
extern template class BinaryOperationWrapperG<ImgOpenCV, ImgOpenCV, ImgOpenCV>;
