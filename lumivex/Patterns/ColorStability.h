#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/Unit.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Patterns/iPattern.h"

#include <QString>

#include <opencv2/core/mat.hpp>

// Describes an image by the average colour of each channel (40 % mean, 60 %
// most frequent value) and compares later images by how far it moved:
// channels 0, 1 and 2 of a three-channel image, channel 0 of any other. The
// channel count of the first learnt image is kept for good; what is learnt
// lives in the storage. Its interface has no getUnit, so the class stands on
// Unit rather than the unit frame.
class LUMIVEX_EXPORT ColorStability : public Unit, public iPattern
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
    double computeSimilarity(double a, double b);

private:
    int measuredChannels() const;
    // Status 1 with the text; false.
    bool fail(const QString& text);

    int channels;
};
