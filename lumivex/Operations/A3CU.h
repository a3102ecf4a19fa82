#pragma once

#include "lumivex/Interfaces/iUnaryOperation.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/ChannelAdaptor.h"

// Runs a one-channel in-place operation on every channel of an image. Owns
// its core.
class LUMIVEX_EXPORT A3CU : public iUnaryOperation, public ChannelAdaptor
{
    INSTANCE_COUNTED

public:
    explicit A3CU(iUnaryOperation* core);
    ~A3CU() override;

    void calculate(ImgOpenCV* image) override;

private:
    iUnaryOperation* core;
};
