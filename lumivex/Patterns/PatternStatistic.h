#pragma once

#include "lumivex/Base/InstanceCounting.h"
#include "lumivex/Base/Unit.h"
#include "lumivex/LumivexExport.h"
#include "lumivex/Patterns/iPattern.h"

#include <QString>

#include <opencv2/core/mat.hpp>

// What the pattern statistics share: the channel count kept from the first
// learnt image, the refusals before learning and measuring, and the measured
// difference. Their interface has no getUnit, so they stand on Unit rather
// than the unit frame.
class LUMIVEX_EXPORT PatternStatistic : public Unit, public iPattern
{
    INSTANCE_COUNTED

public:
    ~PatternStatistic() override;

    // |a - b| truncated toward zero.
    double computeSimilarity(double a, double b);

protected:
    explicit PatternStatistic(QString name);

    // Status 1 with the text; false.
    bool fail(const QString& text);
    // An image without pixels or a NULL storage is refused before the first
    // image's channel count is kept, which such an image would set to one
    // for good; then an image of another count is refused. True after the
    // refusal.
    bool refusesToLearn(const cv::Mat& image, PatternDataStorage* storage, const QString& prefix);
    // True, after the refusal, for an image of another channel count than
    // the one kept (always so before the first learning).
    bool refusesChannelCount(const cv::Mat& image, const QString& prefix);
    // True, after the refusal, for an image without pixels.
    bool refusesEmpty(const cv::Mat& image, const QString& prefix);

    int learntChannels() const;

private:
    int channels;
};
