#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Patterns/PatternStatistic.h"

#include <opencv2/core/mat.hpp>

// Describes an image by the average colour of each channel (40 % mean, 60 %
// most frequent value) and compares later images by how far it moved:
// channels 0, 1 and 2 of a three-channel image, channel 0 of any other. The
// channel count of the first learnt image is kept for good; what is learnt
// lives in the storage.
class LUMIVEX_EXPORT ColorStability : public PatternStatistic
{
    INSTANCE_COUNTED

public:
    ColorStability();
    ~ColorStability() override;

    bool setPattern(cv::Mat image, PatternDataStorage* storage) override;
    // A NULL storage holds no entries.
    bool getSimilarity(cv::Mat image, PatternDataStorage* storage) override;
    // -1 for an image without pixels or a channel it does not have.
    int computeAvgColor(cv::Mat image, int channel);

private:
    int measuredChannels() const;
};
