#include "lumivex/Patterns/ColorStability.h"

#include "lumivex/Patterns/ColorStabilityPattern.h"
#include "lumivex/Patterns/PatternDataStorage.h"
#include "lumivex/Utils/mymath.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <vector>

namespace
{
const QString learnPrefix =
    "Error from ColorStability::setPattern(cv::Mat patternImg, PatternDataStorage &patternOut): ";
const QString measurePrefix = "Error from ColorStability::getSimilarity(cv::Mat inputImg, PatternDataStorage "
                              "&pattern,std::vector<double> &similarityOut): ";

// The most frequent value of a plane over the bins 0 to 255, as the search
// of a sparse histogram reports it; false when no value lies in that range.
bool modeOf(const cv::Mat& plane, double& mode)
{
    cv::Mat counted = plane;
    const int depth = plane.depth();
    if (depth != CV_8U && depth != CV_16U && depth != CV_32F) {
        // The histogram takes only these depths; the same bins are found on
        // a float copy.
        plane.convertTo(counted, CV_32F);
    }
    const int channels[] = {0};
    const int bins[] = {256};
    const float range[] = {0.0f, 256.0f};
    const float* ranges[] = {range};
    cv::SparseMat histogram;
    cv::calcHist(&counted, 1, channels, cv::Mat(), histogram, 1, bins, ranges, true, false);
    if (histogram.nzcount() == 0) {
        return false;
    }
    int maxIndex[1] = {0};
    cv::minMaxLoc(histogram, nullptr, nullptr, nullptr, maxIndex);
    mode = maxIndex[0];
    return true;
}
}

ColorStability::ColorStability() : PatternStatistic(UNIT_CONSTRUCT_STRING) {}

ColorStability::~ColorStability() = default;

int ColorStability::measuredChannels() const
{
    return learntChannels() == 3 ? 3 : 1;
}

int ColorStability::computeAvgColor(cv::Mat image, int channel)
{
    if (image.empty() || channel < 0 || channel >= image.channels()) {
        return -1;
    }
    std::vector<cv::Mat> planes;
    cv::split(image, planes);
    const cv::Mat& plane = planes[static_cast<std::size_t>(channel)];
    // The plane's mean is the image's mean of that channel, also for images
    // of more channels than a mean of the whole image takes.
    const double mean = cv::mean(plane)[0];
    double mode = 0.0;
    if (!modeOf(plane, mode)) {
        // No value in 0 to 255 has a mode; the mean alone describes it.
        return mymath::round(mean);
    }
    return mymath::round(0.4 * mean + 0.6 * mode);
}

bool ColorStability::setPattern(cv::Mat image, PatternDataStorage* storage)
{
    if (refusesToLearn(image, storage, learnPrefix)) {
        return false;
    }
    for (int c = 0; c < measuredChannels(); ++c) {
        auto* entry = dynamic_cast<ColorStabilityPattern*>(storage->get(c));
        if (entry == nullptr) {
            entry = new ColorStabilityPattern;
            storage->append(entry);
        }
        entry->setAvgColor(computeAvgColor(image, c));
    }
    return true;
}

bool ColorStability::getSimilarity(cv::Mat image, PatternDataStorage* storage)
{
    if (refusesChannelCount(image, measurePrefix) || refusesEmpty(image, measurePrefix)) {
        return false;
    }
    for (int c = 0; c < measuredChannels(); ++c) {
        auto* entry = storage != nullptr ? dynamic_cast<ColorStabilityPattern*>(storage->get(c)) : nullptr;
        if (entry == nullptr) {
            return fail(measurePrefix + "Wrong number of pattern channels");
        }
        entry->setSimilarity(computeSimilarity(entry->getAvgColor(), computeAvgColor(image, c)));
    }
    return true;
}
