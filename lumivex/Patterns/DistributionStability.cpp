/*
 * Measures what percentage of an image's pixels lies in a band around each reference colour, and
 * learns or compares that percentage per colour. Learning takes the caller's colours and
 * thresholds and writes one entry per colour; measuring replaces both lists with the values held
 * in the entries. Both paths consult measurable before computeColorDistribution, which turns each
 * chosen channel into a plane of 0 and 255 and ANDs the planes. Set colours before thresholds,
 * whose count is checked against them.
 */
#include "lumivex/Patterns/DistributionStability.h"

#include "lumivex/Patterns/DistributionStabilityPattern.h"
#include "lumivex/Patterns/PatternDataStorage.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
const QString thresholdsPrefix =
    "Error from DistributionStability::setThresholds(std::vector<cv::Scalar> thresholds): ";
const QString learnPrefix =
    "Error from DistributionStability::setPattern(cv::Mat patternImg, PatternDataStorage *patternOut): ";
const QString measurePrefix = "Error from PatternStability::getSimilarity(cv::Mat inputImg, std::vector<double> "
                              "pattern,std::vector<double> &similarityOut): ";
const char* const wrongThresholds = "Wrong number of thresholds";

constexpr int bandChannels = 3;

// The bounds of a band as whole numbers within 0 to 255; NaN gives the
// widest bound.
int upperBound(double colour, double threshold)
{
    // Colour 100 with threshold 10 gives 110; 200 with 80 gives 280, cut to 255. Clamping before
    // the cast keeps the value within int.
    const double hi = std::trunc(colour + threshold);
    return hi <= 255.0 ? static_cast<int>(std::max(hi, -1.0)) : 255;
}

int lowerBound(double colour, double threshold)
{
    // The bound must not fall below 0: thresholding first turns values above hi into 0, and a
    // negative bound would let those zeros pass as inside. Colour 5 with threshold 10 gives -5,
    // raised to 0, so whole values 1 to 15 are inside.
    const double lo = std::trunc(colour - threshold);
    return lo >= 0.0 ? static_cast<int>(std::min(lo, 256.0)) : 0;
}

// A plane in a depth that the threshold takes; 8-bit signed and 32-bit
// integer planes are compared on an exact float copy.
cv::Mat thresholdable(const cv::Mat& plane)
{
    const int depth = plane.depth();
    if (depth == CV_8U || depth == CV_16S || depth == CV_16U || depth == CV_32F || depth == CV_64F) {
        return plane;
    }
    cv::Mat copy;
    plane.convertTo(copy, CV_32F);
    return copy;
}
}

DistributionStability::DistributionStability()
    : PatternStatistic(UNIT_CONSTRUCT_STRING), chOI(bandChannels, true)
{
}

DistributionStability::~DistributionStability() = default;

void DistributionStability::setChOI(bool channel0, bool channel1, bool channel2)
{
    chOI = {channel0, channel1, channel2};
}

void DistributionStability::appendColors(std::vector<cv::Scalar> colors)
{
    this->colors = std::move(colors);
}

bool DistributionStability::setThresholds(std::vector<cv::Scalar> thresholds)
{
    // Surplus thresholds are accepted, and a refusal keeps the previous ones. Replacing the
    // colours later does not repeat this check; measurable then catches a colour without a
    // threshold.
    const std::size_t needed = colors.empty() ? 3 : colors.size();
    if (thresholds.empty() || thresholds.size() < needed) {
        return fail(thresholdsPrefix + wrongThresholds);
    }
    this->thresholds = std::move(thresholds);
    return true;
}

bool DistributionStability::chosen(int channel) const
{
    return static_cast<std::size_t>(channel) < chOI.size() && chOI[static_cast<std::size_t>(channel)];
}

bool DistributionStability::measurable(const cv::Mat& image, int colorIndex, QString& whyNot) const
{
    if (image.empty()) {
        whyNot = "Image has no pixels";
        return false;
    }
    if (colorIndex < 0 || static_cast<std::size_t>(colorIndex) >= colors.size()) {
        whyNot = "No pattern color";
        return false;
    }
    if (static_cast<std::size_t>(colorIndex) >= thresholds.size()) {
        whyNot = wrongThresholds;
        return false;
    }
    // Visits just the band channels the image lacks: one channel means testing 1 and 2, four
    // channels skip the loop.
    for (int i = image.channels(); i < bandChannels; ++i) {
        if (chosen(i)) {
            whyNot = "Channel of interest missing in the image";
            return false;
        }
    }
    return true;
}

double DistributionStability::computeColorDistribution(cv::Mat image, int colorIndex)
{
    QString whyNot;
    if (!measurable(image, colorIndex, whyNot)) {
        return -1.0;
    }
    const cv::Scalar& colour = colors[static_cast<std::size_t>(colorIndex)];
    const cv::Scalar& threshold = thresholds[static_cast<std::size_t>(colorIndex)];
    std::vector<cv::Mat> planes;
    cv::split(image, planes);
    // The clone keeps the fill with 255 out of planes[0], which is still to be measured if channel
    // 0 is chosen. With no channel chosen the mask stays full and the result is 100.
    cv::Mat mask = thresholdable(planes[0]).clone();
    mask.setTo(255);
    for (int i = 0; i < bandChannels; ++i) {
        if (!chosen(i)) {
            continue;
        }
        cv::Mat plane = thresholdable(planes[static_cast<std::size_t>(i)]);
        // Values above hi become 0, then those above lo become 255 and the rest 0: with bounds 90
        // and 110, 91 and 110 are inside, 90 and 111 outside. The planes are split's own copies,
        // so the caller's pixels stay unchanged.
        cv::threshold(plane, plane, upperBound(colour[i], threshold[i]), 255, cv::THRESH_TOZERO_INV);
        cv::threshold(plane, plane, lowerBound(colour[i], threshold[i]), 255, cv::THRESH_BINARY);
        cv::bitwise_and(mask, plane, mask);
    }
    // The product is formed in double so that it cannot overflow int; 76800 marked pixels of 640 x
    // 480 give 25.0.
    return static_cast<double>(cv::countNonZero(mask)) / (static_cast<double>(image.rows) * image.cols) * 100.0;
}

bool DistributionStability::setPattern(cv::Mat image, PatternDataStorage* storage)
{
    if (refusesToLearn(image, storage, learnPrefix)) {
        return false;
    }
    if (colors.empty()) {
        return fail(learnPrefix + "No pattern color");
    }
    // Every colour is checked before any entry is written, so a refused
    // call leaves the storage as it was.
    for (int k = 0; k < static_cast<int>(colors.size()); ++k) {
        QString whyNot;
        if (!measurable(image, k, whyNot)) {
            return fail(learnPrefix + whyNot);
        }
    }
    for (int k = 0; k < static_cast<int>(colors.size()); ++k) {
        // An entry already at this index is overwritten in place, which keeps the limit set on it.
        auto* entry = dynamic_cast<DistributionStabilityPattern*>(storage->get(k));
        const bool made = entry == nullptr;
        if (made) {
            entry = new DistributionStabilityPattern;
        }
        entry->setColor(colors[static_cast<std::size_t>(k)]);
        entry->setThreshold(thresholds[static_cast<std::size_t>(k)]);
        entry->setChOI(chOI);
        entry->setDistribution(computeColorDistribution(image, k));
        if (made) {
            storage->append(entry);
        }
    }
    return true;
}

void DistributionStability::adoptEntry(DistributionStabilityPattern* entry)
{
    // Entry k lands at position k because getSimilarity clears both lists first and adopts from
    // index 0 without gaps.
    colors.push_back(entry->getColor());
    thresholds.push_back(entry->getThreshold());
    // Always three flags; an entry with fewer chooses none of the rest.
    chOI = entry->getChOI();
    chOI.resize(bandChannels, false);
}

bool DistributionStability::getSimilarity(cv::Mat image, PatternDataStorage* storage)
{
    if (refusesChannelCount(image, measurePrefix)) {
        return false;
    }
    if (colors.empty()) {
        return fail(measurePrefix + "No pattern color");
    }
    if (refusesEmpty(image, measurePrefix)) {
        return false;
    }
    colors.clear();
    thresholds.clear();
    const int entries = storage != nullptr ? storage->size() : 0;
    for (int k = 0; k < entries; ++k) {
        auto* entry = dynamic_cast<DistributionStabilityPattern*>(storage->get(k));
        if (entry == nullptr) {
            break;
        }
        // Has to come before the two calls below, which read the lists and flags it sets; each
        // entry is thus measured on its own channels.
        adoptEntry(entry);
        QString whyNot;
        if (!measurable(image, k, whyNot)) {
            return fail(measurePrefix + whyNot);
        }
        entry->setSimilarity(computeSimilarity(entry->getDistribution(), computeColorDistribution(image, k)));
    }
    return true;
}
