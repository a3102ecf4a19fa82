#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/TypeName.h"
#include "lumivex/Interfaces/iOperation1In3Out.h"
#include "stagewell/Models/UnitWrapperBase.h"
#include "stagewell/StagewellExport.h"

#include <QString>

class ImgOpenCV;

// Runs an iOperation1In3Out as a step: reads the input under `in` and stores
// the three results under `out1`, `out2` and `out3`, NULL for one the
// operation left unset. It owns the operation, not what it stores. Its ID is
// the encoded type name of the instance.
template <class TI, class TO1, class TO2, class TO3>
class STAGEWELL_EXPORT Operation1In3OutWrapper : public UnitWrapperBase
{
    INSTANCE_COUNTED

public:
    Operation1In3OutWrapper(iOperation1In3Out<TI, TO1, TO2, TO3>* operation, QString in, QString out1,
                            QString out2, QString out3);
    ~Operation1In3OutWrapper() override;

    void wrapperBody() override;

private:
    iOperation1In3Out<TI, TO1, TO2, TO3>* operation;
    QString in;
    QString out1;
    QString out2;
    QString out3;
};

template <class TI, class TO1, class TO2, class TO3>
Operation1In3OutWrapper<TI, TO1, TO2, TO3>::Operation1In3OutWrapper(
    iOperation1In3Out<TI, TO1, TO2, TO3>* operation, QString in, QString out1, QString out2, QString out3)
    : UnitWrapperBase(UNIT_CONSTRUCT_STRING), operation(operation), in(in), out1(out1), out2(out2), out3(out3)
{
}

template <class TI, class TO1, class TO2, class TO3>
Operation1In3OutWrapper<TI, TO1, TO2, TO3>::~Operation1In3OutWrapper()
{
    delete operation;
}

template <class TI, class TO1, class TO2, class TO3>
void Operation1In3OutWrapper<TI, TO1, TO2, TO3>::wrapperBody()
{
    if (refuseMissing(operation, missingOperationArithmetic)) {
        return;
    }
    TI* input = getPortData<TI>(in, true);
    if (!statusIsClear()) {
        return;
    }
    TO1* result1 = nullptr;
    TO2* result2 = nullptr;
    TO3* result3 = nullptr;
    operation->calculate(input, &result1, &result2, &result3);
    if (mapUnitFailure(operation)) {
        return;
    }
    storeToResult(out1, result1);
    storeToResult(out2, result2);
    storeToResult(out3, result3);
}

extern template class Operation1In3OutWrapper<ImgOpenCV, ImgOpenCV, ImgOpenCV, ImgOpenCV>;
