#pragma once

#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Interfaces/iBinaryOperation.h"
#include "lumivex/Interfaces/iUnaryOperation.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Operations/ChannelAdaptor.h"

// Runs a one-channel in-place or binary operation channel by channel. Owns
// its core.
class LUMIVEX_EXPORT A3C : public iUnaryOperation, public iBinaryOperation, public ChannelAdaptor
{
    INSTANCE_COUNTED

public:
    explicit A3C(iUnaryOperation* core);
    explicit A3C(iBinaryOperation* core);
    ~A3C() override;

    // Every channel in place.
    void calculate(ImgOpenCV* image) override;
    // Channels 0 to 2 of image 1, each with image 2 itself (one channel) or
    // its channel of the same index (three channels).
    ImgOpenCV* calculate(ImgOpenCV* image1, ImgOpenCV* image2) override;

private:
    iUnaryOperation* unaryCore;
    iBinaryOperation* binaryCore;
    ImgOpenCV result;
};
