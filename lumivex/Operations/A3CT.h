#pragma once

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iTernaryOperation.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/ChannelAdaptor.h"

// Runs a one-channel ternary operation channel by channel over the
// three-channel inputs. Owns its core. Checks its inputs, so a failure stays
// until reset().
class LUMIVEX_EXPORT A3CT : public iTernaryOperation, public ChannelAdaptor
{
    INSTANCE_COUNTED

public:
    explicit A3CT(iTernaryOperation* core);
    ~A3CT() override;

    ImgOpenCV* calculate(ImgOpenCV* image1, ImgOpenCV* image2, ImgOpenCV* image3) override;

private:
    iTernaryOperation* core;
    ImgOpenCV result;
};
