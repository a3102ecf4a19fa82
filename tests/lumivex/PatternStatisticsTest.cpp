/*
 * Checks the two statistics on their own, without the CheckPattern that normally drives them. A
 * statistic learns a reference image into a PatternDataStorage, then measures other images and
 * writes into each entry how far its value has moved. The colour statistic compares one average
 * per channel; the distribution statistic compares, per colour, the percentage of pixels inside a
 * band. Random images are compared with slow, direct calculations in the helpers, and fixed
 * examples cover bounds, rounding and refusals. Both statistics carry state from one call to the
 * next, above all the channel count, so the order of calls within a test matters.
 */
#include "lumivex/Patterns/ColorStability.h"
#include "lumivex/Patterns/ColorStabilityPattern.h"
#include "lumivex/Patterns/DistributionStability.h"
#include "lumivex/Patterns/DistributionStabilityPattern.h"
#include "lumivex/Patterns/PatternDataStorage.h"
#include "lumivex/Utils/mymath.h"
#include "support/RandomImage.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <array>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <vector>

namespace
{
const QString colourLearnPrefix =
    "14ColorStability: Error from ColorStability::setPattern(cv::Mat patternImg, PatternDataStorage &patternOut): ";
const QString colourMeasurePrefix = "14ColorStability: Error from ColorStability::getSimilarity(cv::Mat inputImg, "
                                    "PatternDataStorage &pattern,std::vector<double> &similarityOut): ";
const QString thresholdsMessage = "21DistributionStability: Error from DistributionStability::setThresholds("
                                  "std::vector<cv::Scalar> thresholds): Wrong number of thresholds";
const QString distributionLearnPrefix = "21DistributionStability: Error from DistributionStability::setPattern("
                                        "cv::Mat patternImg, PatternDataStorage *patternOut): ";
// Compared letter for letter, including the class name PatternStability in the middle.
const QString distributionMeasurePrefix =
    "21DistributionStability: Error from PatternStability::getSimilarity(cv::Mat inputImg, std::vector<double> "
    "pattern,std::vector<double> &similarityOut): ";

cv::Mat uniform(int type, const cv::Scalar& value)
{
    // Scalar components that are not given are 0, so Scalar(1) on three channels means 1, 0, 0 and
    // not 1 in each channel.
    return cv::Mat(6, 7, type, value);
}

// Every average colour the definition allows for one channel: 40 % of the
// mean and 60 % of a most frequent value in 0 to 255, rounded half away
// from zero. Several levels may share the highest count.
std::set<int> allowedAverages(const cv::Mat& image, int channel)
{
    // Pixel count per level, filled only for levels below 256.
    std::map<int, int> counts;
    double sum = 0.0;
    for (int r = 0; r < image.rows; ++r) {
        for (int c = 0; c < image.cols; ++c) {
            // Channels are interleaved within a row: column 2, channel 1 of a three-channel image
            // is element 2 x 3 + 1 = 7. Depths other than 8 bit are read as unsigned 16 bit, so
            // the helper fits just these two.
            const double v = image.depth() == CV_8U ? image.ptr<uchar>(r)[c * image.channels() + channel]
                                                    : image.ptr<ushort>(r)[c * image.channels() + channel];
            sum += v;
            // Higher values still count towards the mean but cannot be the most frequent value.
            if (v < 256) {
                ++counts[static_cast<int>(v)];
            }
        }
    }
    const double mean = sum / (image.rows * image.cols);
    int highest = 0;
    for (const auto& [level, count] : counts) {
        highest = std::max(highest, count);
    }
    // With two pixels of 10 and two of 20 the mean is 15 and both levels tie, so 0.4 x 15 + 0.6 x
    // 10 = 12 and 0.4 x 15 + 0.6 x 20 = 18 are both allowed.
    std::set<int> allowed;
    for (const auto& [level, count] : counts) {
        if (count == highest) {
            allowed.insert(mymath::round(0.4 * mean + 0.6 * level));
        }
    }
    // Empty when no pixel is below 256; the caller has to skip that case.
    return allowed;
}

// The share of pixels inside the band of one colour, by the definition:
// lo < value <= hi on every chosen channel, the bounds truncated and kept
// within 0 to 255.
double expectedShare(const cv::Mat& image, const cv::Scalar& colour, const cv::Scalar& threshold,
                     const std::array<bool, 3>& chosen)
{
    int inside = 0;
    for (int r = 0; r < image.rows; ++r) {
        for (int c = 0; c < image.cols; ++c) {
            const cv::Vec3b& pixel = image.at<cv::Vec3b>(r, c);
            bool counts = true;
            for (int i = 0; i < 3; ++i) {
                // Truncation comes before clamping. Colour 100.7 with threshold 10.6 gives 111.3
                // and 90.1, hence the bounds 111 and 90, and the values 91 to 111 lie inside.
                const double hi = std::min(255.0, std::trunc(colour[i] + threshold[i]));
                const double lo = std::max(0.0, std::trunc(colour[i] - threshold[i]));
                // A channel that is not chosen cannot exclude a pixel, so with none chosen each
                // pixel counts and the share is 100. As lo is at least 0 and itself excluded, a
                // value of 0 on a chosen channel is outside.
                counts = counts && (!chosen[i] || (pixel[i] > lo && pixel[i] <= hi));
            }
            inside += counts ? 1 : 0;
        }
    }
    // A percentage from 0 to 100. The image must have pixels, or this divides by zero; starting
    // with 100.0 keeps the division from being done in integers.
    return 100.0 * inside / (image.rows * image.cols);
}

ColorStabilityPattern* colourEntry(PatternDataStorage& storage, int index)
{
    // Null for an entry of the other kind as well as for an index outside the storage, because
    // dynamic_cast passes null through.
    return dynamic_cast<ColorStabilityPattern*>(storage.get(index));
}

DistributionStabilityPattern* distributionEntry(PatternDataStorage& storage, int index)
{
    return dynamic_cast<DistributionStabilityPattern*>(storage.get(index));
}

// A statistic with one colour per given value, each with the threshold 10.
void giveColours(DistributionStability& statistic, const std::vector<cv::Scalar>& colours)
{
    // The colours go in before the thresholds, since setThresholds judges its list by the number
    // of colours present.
    statistic.appendColors(colours);
    // One colour gets three thresholds, five colours get five, which satisfies both accepted
    // counts. A failing ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_TRUE(statistic.setThresholds(std::vector<cv::Scalar>(std::max<std::size_t>(3, colours.size()),
                                                                cv::Scalar(10, 10, 10))));
}

struct TruncatedDifference
{
    double a;
    double b;
    double expected;
};

// Names the two operands in GoogleTest's output when a case fails.
void PrintTo(const TruncatedDifference& c, std::ostream* os)
{
    *os << c.a << " and " << c.b;
}

class StatisticSimilarity : public testing::TestWithParam<TruncatedDifference>
{
};
}

TEST(ColorStability, AverageColourBlendsMeanAndMostFrequentValue)
{
    // Six pixels of 98 and four of 104: 0.4 x 100.4 + 0.6 x 98 = 98.96.
    std::vector<uchar> pixels{98, 98, 98, 98, 98, 98, 104, 104, 104, 104};
    ColorStability statistic;
    // The result 99 tells the blend apart from its parts: the mean alone would round to 100 and
    // the most frequent value alone is 98. The reshape turns the column of ten pixels into a
    // single row.
    EXPECT_EQ(statistic.computeAvgColor(cv::Mat(pixels, true).reshape(1, 1), 0), 99);

    // A fixed seed repeats the same images on each run, so a reported trial number can be
    // reproduced.
    cv::RNG rng(17);
    for (int trial = 0; trial < 40; ++trial) {
        // Trials 0, 4, 8 and so on use 16 bits, the type in which values above 255 can occur.
        const int type = trial % 4 == 0 ? CV_16UC3 : CV_8UC3;
        const int rows = rng.uniform(1, 30);
        const int cols = rng.uniform(1, 30);
        // Narrow ranges make ties and out-of-range values frequent.
        const double low = rng.uniform(0, 200);
        const double high = rng.uniform(201, 300);
        const cv::Mat image = RandomImage::uniform(rng, rows, cols, type, low, high);
        for (int channel = 0; channel < 3; ++channel) {
            const std::set<int> allowed = allowedAverages(image, channel);
            // Without a level below 256 the helper has no answer to compare with; the mean-only
            // result is covered by the next test.
            if (allowed.empty()) {
                continue;
            }
            // Membership is tested instead of one value, because the choice among equally frequent
            // levels is left open.
            EXPECT_EQ(allowed.count(statistic.computeAvgColor(image, channel)), 1u)
                << "trial " << trial << ", channel " << channel;
        }
    }
}

TEST(ColorStability, AverageColourOfNothingMeasurableIsMinusOne)
{
    ColorStability statistic;
    const cv::Mat grey = uniform(CV_8UC1, cv::Scalar(5));
    // A one-channel image has channel 0 only, so 1 lies just past the end and -1 just before the
    // start.
    EXPECT_EQ(statistic.computeAvgColor(grey, 1), -1);
    EXPECT_EQ(statistic.computeAvgColor(grey, -1), -1);
    EXPECT_EQ(statistic.computeAvgColor(cv::Mat(), 0), -1);
    // Values above 255 have no mode: the mean alone.
    EXPECT_EQ(statistic.computeAvgColor(uniform(CV_16UC1, cv::Scalar(1000)), 0), 1000);
    // The returned -1 is the only sign of an unmeasurable channel; the status stays 0, so callers
    // must check the value.
    EXPECT_EQ(statistic.getStatus(), 0);
}

TEST(ColorStability, LearnsChannelsZeroToTwoOfThreeChannelImagesAndChannelZeroOfOthers)
{
    struct Case
    {
        int type;
        int entries;
    };
    for (const Case& c : {Case{CV_8UC3, 3}, Case{CV_8UC1, 1}, Case{CV_8UC4, 1}, Case{CV_8UC2, 1}}) {
        // A new statistic for each case, because one that has learnt three channels would refuse
        // the others.
        ColorStability statistic;
        PatternDataStorage storage;
        ASSERT_TRUE(statistic.setPattern(uniform(c.type, cv::Scalar(10, 20, 30, 40)), &storage));
        ASSERT_EQ(storage.size(), c.entries) << c.type;
        for (int i = 0; i < c.entries; ++i) {
            // Channel i was filled with 10 x (i + 1). For two and four channels only entry 0
            // exists, with average 10.
            EXPECT_EQ(colourEntry(storage, i)->getAvgColor(), 10 * (i + 1));
        }
    }
}

TEST(ColorStability, ChannelCountOfTheFirstImageIsKept)
{
    ColorStability statistic;
    PatternDataStorage storage;
    // No channel count has been learnt yet, so even an ordinary colour image is refused.
    EXPECT_FALSE(statistic.getSimilarity(uniform(CV_8UC3, cv::Scalar(1)), &storage));
    EXPECT_EQ(statistic.getStatusMessage(), colourMeasurePrefix + "Wrong number of channels");

    ASSERT_TRUE(statistic.setPattern(uniform(CV_8UC3, cv::Scalar(1)), &storage));
    const cv::Mat grey = uniform(CV_8UC1, cv::Scalar(1));
    // The count was fixed at 3 by the learning above. The refusal comes before the storage is
    // touched, which keeps its three entries.
    EXPECT_FALSE(statistic.setPattern(grey, &storage));
    EXPECT_EQ(statistic.getStatusMessage(), colourLearnPrefix + "Wrong number of channels");
    EXPECT_EQ(storage.size(), 3);
    statistic.reset();
    EXPECT_FALSE(statistic.getSimilarity(grey, &storage));
    EXPECT_EQ(statistic.getStatusMessage(), colourMeasurePrefix + "Wrong number of channels");
}

TEST(ColorStability, MeasuresTheMovedAverageAndRelearnsIntoExistingEntries)
{
    ColorStability statistic;
    PatternDataStorage storage;
    const cv::Mat reference = uniform(CV_8UC3, cv::Scalar(50, 60, 70));
    ASSERT_TRUE(statistic.setPattern(reference, &storage));
    ASSERT_TRUE(statistic.getSimilarity(reference, &storage));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(colourEntry(storage, i)->getSimilarity(), 0.0);
    }
    // The sign is dropped: 40 against 50 gives 10 just as 90 against 70 gives 20.
    ASSERT_TRUE(statistic.getSimilarity(uniform(CV_8UC3, cv::Scalar(40, 61, 90)), &storage));
    EXPECT_EQ(colourEntry(storage, 0)->getSimilarity(), 10.0);
    EXPECT_EQ(colourEntry(storage, 1)->getSimilarity(), 1.0);
    EXPECT_EQ(colourEntry(storage, 2)->getSimilarity(), 20.0);

    colourEntry(storage, 1)->setLimit(4.0);
    ColorStabilityPattern* kept = colourEntry(storage, 1);
    // Learning into a filled storage updates the average inside the existing entry, so pointers to
    // it and the limit set on it survive. CheckPattern, by contrast, learns into a new storage.
    ASSERT_TRUE(statistic.setPattern(uniform(CV_8UC3, cv::Scalar(1, 2, 3)), &storage));
    EXPECT_EQ(storage.size(), 3);
    EXPECT_EQ(colourEntry(storage, 1), kept);
    EXPECT_EQ(kept->getAvgColor(), 2.0);
    EXPECT_EQ(kept->getLimit(), 4.0);
}

TEST(ColorStability, StorageWithTooFewEntriesFailsAfterMeasuringThosePresent)
{
    ColorStability statistic;
    PatternDataStorage full;
    // Needed only to fix the channel count at 3, so that the next measurement gets as far as the
    // entries.
    ASSERT_TRUE(statistic.setPattern(uniform(CV_8UC3, cv::Scalar(5, 5, 5)), &full));
    PatternDataStorage partial;
    for (int i = 0; i < 2; ++i) {
        auto* entry = new ColorStabilityPattern;
        entry->setAvgColor(5.0);
        partial.append(entry);
    }
    // Channels are handled in order: 8 against 5 gives 3 and 9 against 5 gives 4, then the third
    // entry is missing. After such a failure the first entries already hold new values.
    EXPECT_FALSE(statistic.getSimilarity(uniform(CV_8UC3, cv::Scalar(8, 9, 10)), &partial));
    EXPECT_EQ(statistic.getStatusMessage(), colourMeasurePrefix + "Wrong number of pattern channels");
    EXPECT_EQ(colourEntry(partial, 0)->getSimilarity(), 3.0);
    EXPECT_EQ(colourEntry(partial, 1)->getSimilarity(), 4.0);

    // An entry of the other kind counts as missing.
    PatternDataStorage mixed;
    mixed.append(new DistributionStabilityPattern);
    // The learnt channel count outlasts the reset. Otherwise the message below would be about
    // image channels and not about pattern channels.
    statistic.reset();
    EXPECT_FALSE(statistic.getSimilarity(uniform(CV_8UC3, cv::Scalar(5)), &mixed));
    EXPECT_EQ(statistic.getStatusMessage(), colourMeasurePrefix + "Wrong number of pattern channels");
}

TEST(ColorStability, RefusesImagesWithoutPixelsAndMissingStoragesWithoutKeepingAChannelCount)
{
    ColorStability statistic;
    PatternDataStorage storage;
    EXPECT_FALSE(statistic.setPattern(cv::Mat(), &storage));
    EXPECT_EQ(statistic.getStatusMessage(), colourLearnPrefix + "Image has no pixels");
    // A one-channel image on purpose: had its count been kept, the colour image below would be
    // refused.
    EXPECT_FALSE(statistic.setPattern(uniform(CV_8UC1, cv::Scalar(3)), nullptr));
    EXPECT_EQ(statistic.getStatusMessage(), colourLearnPrefix + "Pattern storage is NULL");

    // Neither refusal kept a channel count: a colour image still learns.
    ASSERT_TRUE(statistic.setPattern(uniform(CV_8UC3, cv::Scalar(3)), &storage));
    EXPECT_EQ(storage.size(), 3);
    // Such an image has a type and a width but no rows, so looking at its channels alone would let
    // it through.
    EXPECT_FALSE(statistic.getSimilarity(cv::Mat(0, 5, CV_8UC3), &storage));
    EXPECT_EQ(statistic.getStatusMessage(), colourMeasurePrefix + "Image has no pixels");
    // When measuring, a null storage is reported as missing entries, while learning names the null
    // storage itself.
    EXPECT_FALSE(statistic.getSimilarity(uniform(CV_8UC3, cv::Scalar(3)), nullptr));
    EXPECT_EQ(statistic.getStatusMessage(), colourMeasurePrefix + "Wrong number of pattern channels");
}

TEST_P(StatisticSimilarity, IsTheTruncatedAbsoluteDifference)
{
    const TruncatedDifference& c = GetParam();
    ColorStability colour;
    DistributionStability distribution;
    // Both statistics must follow the same rule, so each case is put to both.
    EXPECT_EQ(colour.computeSimilarity(c.a, c.b), c.expected);
    EXPECT_EQ(distribution.computeSimilarity(c.a, c.b), c.expected);
}

// The difference is taken first and truncated afterwards: 45.7 and 47.0 differ by 1.3, which gives
// 1, whereas truncating each value first would give 47 - 45 = 2.
INSTANTIATE_TEST_SUITE_P(Cases, StatisticSimilarity,
                         testing::Values(TruncatedDifference{10.9, 3.2, 7}, TruncatedDifference{3.2, 10.9, 7},
                                         TruncatedDifference{45.7, 44.9, 0}, TruncatedDifference{45.7, 47.0, 1},
                                         TruncatedDifference{5, 5, 0}));

TEST(DistributionStability, ThresholdsMustCoverTheColoursPresentOrThree)
{
    DistributionStability statistic;
    const cv::Scalar t(1, 1, 1);
    // No colours are present yet, so three thresholds are required and two are too few.
    EXPECT_FALSE(statistic.setThresholds({t, t}));
    EXPECT_EQ(statistic.getStatus(), 1);
    EXPECT_EQ(statistic.getStatusMessage(), thresholdsMessage);
    EXPECT_TRUE(statistic.setThresholds({t, t, t}));

    statistic.appendColors({cv::Scalar(1), cv::Scalar(2), cv::Scalar(3), cv::Scalar(4)});
    // This call replaces the four colours. Had the lists been joined, six colours would need more
    // than the two thresholds accepted below.
    statistic.appendColors({cv::Scalar(1), cv::Scalar(2)});
    // The reset leaves the colours in place; with none, two thresholds would be refused as at the
    // start of the test.
    statistic.reset();
    EXPECT_TRUE(statistic.setThresholds({t, t})) << "only the second list of colours remains";
    EXPECT_FALSE(statistic.setThresholds({}));
    EXPECT_FALSE(statistic.setThresholds({t}));
    EXPECT_EQ(statistic.getStatusMessage(), thresholdsMessage);
}

TEST(DistributionStability, ShareOfPixelsInsideTheBandMatchesItsDefinition)
{
    cv::RNG rng(4);
    for (int trial = 0; trial < 60; ++trial) {
        const cv::Mat image = RandomImage::ofRandomSize(rng, CV_8UC3, 25);
        // Colours outside 0 to 255 reach both clamps. A colour of 270 with threshold 5 has the
        // bounds 265 and 255, a band that no pixel can meet.
        const cv::Scalar colour(rng.uniform(-20.0, 280.0), rng.uniform(-20.0, 280.0), rng.uniform(-20.0, 280.0));
        const cv::Scalar threshold(rng.uniform(0.0, 120.0), rng.uniform(0.0, 120.0), rng.uniform(0.0, 120.0));
        // Each channel is chosen in three of four draws on average, so partial choices, and now
        // and then none at all, are covered too.
        const std::array<bool, 3> chosen{rng.uniform(0, 4) > 0, rng.uniform(0, 4) > 0, rng.uniform(0, 4) > 0};
        DistributionStability statistic;
        statistic.setChOI(chosen[0], chosen[1], chosen[2]);
        statistic.appendColors({colour});
        ASSERT_TRUE(statistic.setThresholds({threshold}));
        // The index selects the colour and its threshold. The comparison allows for the last few
        // bits, since the two sides may round differently.
        EXPECT_DOUBLE_EQ(statistic.computeColorDistribution(image, 0),
                         expectedShare(image, colour, threshold, chosen))
            << "trial " << trial;
    }
}

TEST(DistributionStability, BandExamples)
{
    struct Case
    {
        const char* title;
        cv::Scalar pixel;
        cv::Scalar colour;
        cv::Scalar threshold;
        std::array<bool, 3> chosen;
        double share;
    };
    const std::array<bool, 3> all{true, true, true};
    const std::array<bool, 3> first{true, false, false};
    // In the clamped rows 250 + 20 becomes 255, which still includes a pixel of 255, and 5 - 20
    // becomes 0, which includes 1 but not 0.
    const Case cases[] = {
        {"the colour itself", {100, 150, 200}, {100, 150, 200}, {10, 10, 10}, all, 100},
        {"lower bound excluded", {100, 150, 200}, {120, 150, 200}, {10, 10, 10}, all, 0},
        {"upper bound included", {110, 150, 200}, {100, 150, 200}, {10, 10, 10}, all, 100},
        {"zero never counts", {0, 0, 0}, {0, 0, 0}, {10, 10, 10}, all, 0},
        {"no channel chosen", {1, 2, 3}, {200, 200, 200}, {1, 1, 1}, {false, false, false}, 100},
        {"bounds truncated: 91 counts", {91, 0, 0}, {100.7, 0, 0}, {10.6, 0, 0}, first, 100},
        {"bounds truncated: 90 does not", {90, 0, 0}, {100.7, 0, 0}, {10.6, 0, 0}, first, 0},
        {"bounds truncated: 111 counts", {111, 0, 0}, {100.7, 0, 0}, {10.6, 0, 0}, first, 100},
        {"bounds truncated: 112 does not", {112, 0, 0}, {100.7, 0, 0}, {10.6, 0, 0}, first, 0},
        {"clamped at 255", {255, 255, 255}, {250, 250, 250}, {20, 20, 20}, all, 100},
        {"clamped at 0", {1, 1, 1}, {5, 5, 5}, {20, 20, 20}, all, 100},
    };
    for (const Case& c : cases) {
        DistributionStability statistic;
        statistic.setChOI(c.chosen[0], c.chosen[1], c.chosen[2]);
        statistic.appendColors({c.colour});
        ASSERT_TRUE(statistic.setThresholds({c.threshold}));
        // All pixels are equal, so the share is either 0 or 100 and can be compared exactly.
        EXPECT_EQ(statistic.computeColorDistribution(uniform(CV_8UC3, c.pixel), 0), c.share) << c.title;
    }
}

TEST(DistributionStability, LearnsOneEntryPerColourWithItsBandAndChannels)
{
    DistributionStability statistic;
    statistic.setChOI(true, false, true);
    // Both colours get the threshold 10. The learnt image has 100 and 200 on the chosen channels:
    // inside the first colour's band, outside 20 to 40 of the second, hence the shares 100 and 0.
    giveColours(statistic, {cv::Scalar(100, 0, 200), cv::Scalar(30, 30, 30)});
    PatternDataStorage storage;
    ASSERT_TRUE(statistic.setPattern(uniform(CV_8UC3, cv::Scalar(100, 7, 200)), &storage));
    ASSERT_EQ(storage.size(), 2);
    // Each entry carries its own colour, threshold and channels, which lets it be measured later
    // without the settings of the statistic.
    DistributionStabilityPattern* entry = distributionEntry(storage, 0);
    EXPECT_EQ(entry->getColor(), cv::Scalar(100, 0, 200));
    EXPECT_EQ(entry->getThreshold(), cv::Scalar(10, 10, 10));
    EXPECT_EQ(entry->getChOI(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(entry->getDistribution(), 100.0);
    EXPECT_EQ(distributionEntry(storage, 1)->getDistribution(), 0.0);

    // The reference itself measures 0; each entry is measured with its own
    // band, whatever the statistic was given since.
    statistic.appendColors({cv::Scalar(1, 1, 1)});
    statistic.setChOI(false, true, false);
    ASSERT_TRUE(statistic.getSimilarity(uniform(CV_8UC3, cv::Scalar(100, 7, 200)), &storage));
    EXPECT_EQ(distributionEntry(storage, 0)->getSimilarity(), 0.0);
    EXPECT_EQ(distributionEntry(storage, 1)->getSimilarity(), 0.0);
    // The shares swap: entry 0 falls from 100 to 0 and entry 1 rises from 0 to 100, so both have
    // moved by 100.
    ASSERT_TRUE(statistic.getSimilarity(uniform(CV_8UC3, cv::Scalar(30, 30, 30)), &storage));
    EXPECT_EQ(distributionEntry(storage, 0)->getSimilarity(), 100.0);
    EXPECT_EQ(distributionEntry(storage, 1)->getSimilarity(), 100.0);

    // Measuring left the statistic with the entries' colours and channels:
    // learning anew gives the same entries.
    PatternDataStorage again;
    ASSERT_TRUE(statistic.setPattern(uniform(CV_8UC3, cv::Scalar(100, 7, 200)), &again));
    // Two entries, although the last list given held one colour: measuring had put the entries'
    // colours back.
    ASSERT_EQ(again.size(), 2);
    EXPECT_EQ(distributionEntry(again, 1)->getColor(), cv::Scalar(30, 30, 30));
    EXPECT_EQ(distributionEntry(again, 0)->getChOI(), (std::vector<bool>{true, false, true}));
}

TEST(DistributionStability, LearningWithoutColoursFailsButKeepsTheChannelCount)
{
    DistributionStability statistic;
    PatternDataStorage storage;
    // The call fails for want of a colour, but only after the image's three channels have been
    // noted.
    EXPECT_FALSE(statistic.setPattern(uniform(CV_8UC3, cv::Scalar(1)), &storage));
    EXPECT_EQ(statistic.getStatusMessage(), distributionLearnPrefix + "No pattern color");
    giveColours(statistic, {cv::Scalar(1, 1, 1)});
    // Refused because of the count kept by the failed call above, not because of the colours,
    // which are present by now.
    EXPECT_FALSE(statistic.setPattern(uniform(CV_8UC1, cv::Scalar(1)), &storage));
    EXPECT_EQ(statistic.getStatusMessage(), distributionLearnPrefix + "Wrong number of channels");
    EXPECT_EQ(storage.size(), 0);
    EXPECT_FALSE(statistic.getSimilarity(uniform(CV_8UC1, cv::Scalar(1)), &storage));
    EXPECT_EQ(statistic.getStatusMessage(), distributionMeasurePrefix + "Wrong number of channels");
}

TEST(DistributionStability, MeasuringAStorageWithoutEntriesForgetsTheColours)
{
    DistributionStability statistic;
    giveColours(statistic, {cv::Scalar(1, 1, 1)});
    PatternDataStorage learnt;
    ASSERT_TRUE(statistic.setPattern(uniform(CV_8UC3, cv::Scalar(1)), &learnt));
    PatternDataStorage empty;
    // Measuring takes over the colours of the entries. With no entries there is nothing to
    // compare, so the call succeeds but leaves the statistic without colours.
    EXPECT_TRUE(statistic.getSimilarity(uniform(CV_8UC3, cv::Scalar(1)), &empty));
    // The failure comes from the missing colours: while a statistic still has colours, measuring
    // without a storage succeeds.
    EXPECT_FALSE(statistic.getSimilarity(uniform(CV_8UC3, cv::Scalar(1)), nullptr));
    EXPECT_EQ(statistic.getStatusMessage(), distributionMeasurePrefix + "No pattern color");
    EXPECT_FALSE(statistic.setPattern(uniform(CV_8UC3, cv::Scalar(1)), &learnt));
    EXPECT_EQ(statistic.getStatusMessage(), distributionLearnPrefix + "No pattern color");

    // Measuring stops at an entry of the other kind and succeeds.
    giveColours(statistic, {cv::Scalar(1, 1, 1)});
    PatternDataStorage mixed;
    mixed.append(new ColorStabilityPattern);
    // The colour statistic reports the same situation as a failure, so true here does not prove
    // that an entry was measured.
    EXPECT_TRUE(statistic.getSimilarity(uniform(CV_8UC3, cv::Scalar(1)), &mixed));
}

TEST(DistributionStability, RefusesWhatItCannotMeasureBeforeWritingAnEntry)
{
    struct Case
    {
        const char* title;
        cv::Mat image;
        // False passes a null storage to setPattern.
        bool storage;
        std::vector<cv::Scalar> colours;
        std::array<bool, 3> chosen;
        QString detail;
    };
    const std::array<bool, 3> all{true, true, true};
    const cv::Scalar c(5, 5, 5);
    const Case cases[] = {
        {"no pixels", cv::Mat(), true, {c}, all, "Image has no pixels"},
        {"no rows", cv::Mat(0, 4, CV_8UC3), true, {c}, all, "Image has no pixels"},
        {"no storage", uniform(CV_8UC3, c), false, {c}, all, "Pattern storage is NULL"},
        {"a colour without its threshold", uniform(CV_8UC3, c), true, {c, c, c, c}, all,
         "Wrong number of thresholds"},
        {"a chosen channel the image lacks", uniform(CV_8UC1, c), true, {c}, all,
         "Channel of interest missing in the image"},
        {"channel 2 chosen, two channels", uniform(CV_8UC2, c), true, {c}, {false, false, true},
         "Channel of interest missing in the image"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.title);
        DistributionStability statistic;
        statistic.setChOI(k.chosen[0], k.chosen[1], k.chosen[2]);
        // Thresholds for three colours, then the colours: more of them than
        // thresholds is possible.
        ASSERT_TRUE(statistic.setThresholds({c, c, c}));
        statistic.appendColors(k.colours);
        PatternDataStorage storage;
        // Unlike colour measuring, which can fail halfway, these refusals come before the first
        // entry is added, so the storage stays empty.
        EXPECT_FALSE(statistic.setPattern(k.image, k.storage ? &storage : nullptr));
        EXPECT_EQ(statistic.getStatus(), 1);
        EXPECT_EQ(statistic.getStatusMessage(), distributionLearnPrefix + k.detail);
        EXPECT_EQ(storage.size(), 0);
        // Index 3 has no colour in the rows with one colour, and a colour but no threshold in the
        // row with four. The -1 cannot be mistaken for a share, which lies between 0 and 100.
        EXPECT_EQ(statistic.computeColorDistribution(k.image, 3), -1.0);
    }
}

TEST(DistributionStability, OneChannelImagesWorkOnceOnlyChannelZeroIsChosen)
{
    DistributionStability statistic;
    // Channels 1 and 2 must be switched off, or learning a one-channel image is refused for a
    // missing channel.
    statistic.setChOI(true, false, false);
    giveColours(statistic, {cv::Scalar(50)});
    PatternDataStorage storage;
    const cv::Mat grey = uniform(CV_8UC1, cv::Scalar(55));
    ASSERT_TRUE(statistic.setPattern(grey, &storage));
    EXPECT_EQ(distributionEntry(storage, 0)->getDistribution(), 100.0);
    // The band runs from 40, excluded, to 60, included. The learnt 55 is inside and 70 is outside,
    // so the share drops from 100 to 0.
    ASSERT_TRUE(statistic.getSimilarity(uniform(CV_8UC1, cv::Scalar(70)), &storage));
    EXPECT_EQ(distributionEntry(storage, 0)->getSimilarity(), 100.0);

    // An entry whose channels include one the image lacks fails the check.
    distributionEntry(storage, 0)->setChOI({true, true});
    EXPECT_FALSE(statistic.getSimilarity(grey, &storage));
    EXPECT_EQ(statistic.getStatusMessage(), distributionMeasurePrefix + "Channel of interest missing in the image");
}

TEST(DistributionStability, ImagesOfEveryDepthAreMeasured)
{
    // Covers signed, unsigned and floating-point pixels, since a band test written for one pixel
    // type would misread the others.
    for (int depth : {CV_8U, CV_8S, CV_16U, CV_16S, CV_32S, CV_32F, CV_64F}) {
        DistributionStability statistic;
        statistic.setChOI(true, false, false);
        giveColours(statistic, {cv::Scalar(50)});
        cv::Mat image(1, 4, CV_MAKETYPE(depth, 1));
        // One value below the band, one on each bound and one inside. All four also fit into a
        // signed byte, so no depth alters them.
        const double values[] = {39, 40, 41, 60};
        for (int i = 0; i < 4; ++i) {
            image.col(i).setTo(values[i]);
        }
        // 41 and 60 lie in (40, 60].
        EXPECT_EQ(statistic.computeColorDistribution(image, 0), 50.0) << depth;
    }
}
