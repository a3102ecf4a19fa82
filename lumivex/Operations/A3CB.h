#pragma once

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iBinaryOperation.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/ChannelAdaptor.h"

// Runs a one-channel binary operation channel by channel over the
// three-channel inputs. Owns its core.
class LUMIVEX_EXPORT A3CB : public iBinaryOperation, public ChannelAdaptor
{
    INSTANCE_COUNTED

public:
    explicit A3CB(iBinaryOperation* core);
    ~A3CB() override;

    ImgOpenCV* calculate(ImgOpenCV* image1, ImgOpenCV* image2) override;

private:
    iBinaryOperation* core;
    ImgOpenCV result;
};
