#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iBinaryOperationG.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/Func.h"

class ImgOpenCV;

// Maps every channel of every pixel of an 8-bit image through a host's
// function of one byte, asked once for each of the 256 values.
class LUMIVEX_EXPORT LookupTable
    : public UnitFrame<iBinaryOperationG<ImgOpenCV, Func<unsigned char, unsigned char>, ImgOpenCV>>
{
    INSTANCE_COUNTED

public:
    LookupTable();
    ~LookupTable() override;

    virtual ImgOpenCV* transformData(ImgOpenCV* image, Func<unsigned char, unsigned char>* func);
    ImgOpenCV* calculate(ImgOpenCV* image, Func<unsigned char, unsigned char>* func) override;

private:
    OwnedResult<ImgOpenCV> result;
};
