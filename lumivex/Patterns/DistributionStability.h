#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Patterns/PatternStatistic.h"

#include <QString>

#include <opencv2/core/mat.hpp>
#include <opencv2/core/types.hpp>

#include <vector>

class DistributionStabilityPattern;

// Describes an image by the share of its pixels inside a band around each
// reference colour (the colour plus and minus a threshold per channel, on
// the chosen channels) and compares later images colour by colour. Colours
// and thresholds come from the caller for learning and from the entries for
// measuring; the channel count of the first learnt image is kept for good.
class LUMIVEX_EXPORT DistributionStability : public PatternStatistic
{
    INSTANCE_COUNTED

public:
    DistributionStability();
    ~DistributionStability() override;

    void setChOI(bool channel0, bool channel1, bool channel2);
    // Replaces the colours.
    void appendColors(std::vector<cv::Scalar> colors);
    // Needs a threshold for every colour present now (three without any).
    virtual bool setThresholds(std::vector<cv::Scalar> thresholds);
    // Percentage of the image's pixels with lo < value <= hi on every chosen
    // channel; -1 for an image without pixels, a colour or threshold k that
    // is not there or a chosen channel that the image does not have.
    double computeColorDistribution(cv::Mat image, int colorIndex);
    bool setPattern(cv::Mat image, PatternDataStorage* storage) override;
    // A NULL storage holds no entries.
    bool getSimilarity(cv::Mat image, PatternDataStorage* storage) override;

private:
    // Whether colour k can be measured on the image; otherwise the text says
    // why not.
    bool measurable(const cv::Mat& image, int colorIndex, QString& whyNot) const;
    bool chosen(int channel) const;
    // Takes colour, threshold and channels of an entry as the ones measured.
    void adoptEntry(DistributionStabilityPattern* entry);

    std::vector<cv::Scalar> colors;
    std::vector<cv::Scalar> thresholds;
    std::vector<bool> chOI;
};
