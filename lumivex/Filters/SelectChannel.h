#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/UnitFrame.h"
#include "lumivex/Interfaces/iUnaryOperation.h"
#include "lumivex/LumivexExport.h"

// Replaces an image by one of its channels (index from 0; 2 is red in
// OpenCV's blue, green, red order). It works whatever its status, so it
// stands beside the filter frame, which does nothing while the status is set.
class LUMIVEX_EXPORT SelectChannel : public UnitFrame<iUnaryOperation>
{
    INSTANCE_COUNTED

public:
    explicit SelectChannel(unsigned char channel);
    ~SelectChannel() override;

    // A missing or empty image is left as it was and reported in the
    // validator's words while the status is clear; a channel the image does
    // not have sets status 1 and leaves the image.
    void calculate(ImgOpenCV* input) override;

private:
    unsigned char channel;
};
