/*
 * Guards learning and measuring for the derived statistics: each refusal sets the error status
 * through fail, and the caller just returns false.
 */
#include "lumivex/Patterns/PatternStatistic.h"

#include <cmath>

// No image has -1 channels, so measuring is refused until an image has been learnt.
PatternStatistic::PatternStatistic(QString name) : Unit(name), channels(-1) {}

PatternStatistic::~PatternStatistic() = default;

double PatternStatistic::computeSimilarity(double a, double b)
{
    // Differences below 1 vanish: 42.7 against 40.1 gives 2, while 42.7 against 42.1 gives 0 and
    // passes even a limit of 0.
    return std::fabs(std::trunc(a - b));
}

bool PatternStatistic::fail(const QString& text)
{
    setStatusMessage(UnitStatusError, text);
    return false;
}

bool PatternStatistic::refusesEmpty(const cv::Mat& image, const QString& prefix)
{
    if (!image.empty()) {
        return false;
    }
    fail(prefix + "Image has no pixels");
    return true;
}

bool PatternStatistic::refusesChannelCount(const cv::Mat& image, const QString& prefix)
{
    if (image.channels() == channels) {
        return false;
    }
    fail(prefix + "Wrong number of channels");
    return true;
}

bool PatternStatistic::refusesToLearn(const cv::Mat& image, PatternDataStorage* storage, const QString& prefix)
{
    if (refusesEmpty(image, prefix)) {
        return true;
    }
    if (storage == nullptr) {
        fail(prefix + "Pattern storage is NULL");
        return true;
    }
    if (channels == -1) {
        channels = image.channels();
    }
    return refusesChannelCount(image, prefix);
}

int PatternStatistic::learntChannels() const
{
    return channels;
}
