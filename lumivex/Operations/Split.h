#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/OwnedResult.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/iSplit.h"

#include <array>

class ImgOpenCV;

// Takes a three-channel image apart into three one-channel images that the
// unit owns: the same three objects on every call, in channel order.
class LUMIVEX_EXPORT Split : public UnitFrame<iSplit>
{
    INSTANCE_COUNTED

public:
    Split();
    ~Split() override;

    // The out-parameters are written only on success.
    void splitImage(ImgOpenCV* input, ImgOpenCV** output1, ImgOpenCV** output2, ImgOpenCV** output3) override;
    void calculate(ImgOpenCV* input, ImgOpenCV** output1, ImgOpenCV** output2, ImgOpenCV** output3) override;

private:
    std::array<OwnedResult<ImgOpenCV>, 3> results;
};
