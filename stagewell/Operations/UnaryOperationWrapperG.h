#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/TypeName.h"
#include "lumivex/Interfaces/iUnaryOperationG.h"
#include "stagewell/Models/UnitWrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class ImgOpenCV;

// Runs an iUnaryOperationG as a step: reads the input under `in` and stores
// the operation's result under `out`. It owns the operation, not what it
// stores. Its ID is the encoded type name of the instance.
template <class TI, class TO>
class STAGEWELL_EXPORT UnaryOperationWrapperG : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    UnaryOperationWrapperG(iUnaryOperationG<TI, TO>* operation, QString in, QString out);
    ~UnaryOperationWrapperG() override;

    void wrapperBody() override;

private:
    iUnaryOperationG<TI, TO>* operation;
    QString in;
    QString out;
};

template <class TI, class TO>
UnaryOperationWrapperG<TI, TO>::UnaryOperationWrapperG(iUnaryOperationG<TI, TO>* operation, QString in, QString out)
    : UnitWrapperBase(UNIT_CONSTRUCT_STRING), operation(operation), in(in), out(out)
{
}

template <class TI, class TO>
UnaryOperationWrapperG<TI, TO>::~UnaryOperationWrapperG()
{
    delete operation;
}

template <class TI, class TO>
void UnaryOperationWrapperG<TI, TO>::wrapperBody()
{
    if (refuseMissing(operation, missingOperationArithemtic)) {
        return;
    }
    TI* input = getPortData<TI>(in, true);
    if (!statusIsClear()) {
        return;
    }
    TO* result = operation->calculate(input);
    storeUnlessUnitFailed(operation, out, result);
}

extern template class UnaryOperationWrapperG<ImgOpenCV, ImgOpenCV>;
