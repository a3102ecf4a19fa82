/*
 * Checks the path from learning to verdict: a CheckPattern has a statistic fill a storage with one
 * entry per channel or colour, writes the limits into the entries, and later has the statistic
 * measure an image against them. The entry verdicts are folded into one bool that the caller
 * reaches through a pointer. The tests also pin down who owns a storage, what a failed call leaves
 * behind, and how the statistic's error text is nested in that of the check. The records and the
 * storage are tested alone first, since the check relies on them.
 */
#include "lumivex/Data/ImgOpenCV.h"
#include "lumivex/Patterns/CheckPattern.h"
#include "lumivex/Patterns/ColorStability.h"
#include "lumivex/Patterns/ColorStabilityPattern.h"
#include "lumivex/Patterns/DistributionStability.h"
#include "lumivex/Patterns/DistributionStabilityPattern.h"
#include "lumivex/Patterns/PatternData.h"
#include "lumivex/Patterns/PatternDataStorage.h"
#include "samples/CounterSnapshot.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace
{
// Compares false with every number and with itself, so a plain "value > limit" test would let it
// pass as similar.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

// Expected messages are built by joining: the prefix of the check, then the complete message of
// the statistic, which begins with a prefix of its own.
const QString checkPrefix = "12CheckPattern: Error from CheckPattern::isSimilar(cv::Mat input, bool **similar): ";
const QString createPrefix =
    "12CheckPattern: Error from CheckPattern::createPattern(cv::Mat pattern, std::vector<double> limits): ";
const QString colourMeasurePrefix = "14ColorStability: Error from ColorStability::getSimilarity(cv::Mat inputImg, "
                                    "PatternDataStorage &pattern,std::vector<double> &similarityOut): ";

// A colour statistic that remembers the storage it last learnt into, so
// that tests can read the entries that CheckPattern owns.
class SpyColorStability : public ColorStability
{
public:
    bool setPattern(cv::Mat image, PatternDataStorage* storage) override
    {
        // Stored before the base call, so that the pointer is also up to date when learning fails.
        learnt = storage;
        return ColorStability::setPattern(image, storage);
    }
    // Borrowed and null until the first learning. It dangles once the CheckPattern replaces its
    // storage or is destroyed.
    PatternDataStorage* learnt = nullptr;
};

// A host's statistic that is no Unit: it learns nothing and fails every
// measurement.
class HostPattern : public iPattern
{
public:
    bool setPattern(cv::Mat, PatternDataStorage*) override { return true; }
    bool getSimilarity(cv::Mat, PatternDataStorage*) override { return false; }
};

// A three-channel image of one colour.
ImgOpenCV uniform(double b, double g, double r)
{
    // With all pixels equal, mean and most frequent value coincide, so the average learnt for a
    // channel is the given number: 0.4 x 20 + 0.6 x 20 = 20.
    return ImgOpenCV(cv::Mat(8, 10, CV_8UC3, cv::Scalar(b, g, r)));
}

struct SimilarityCase
{
    double limit;
    double value;
    bool similar;
};

// GoogleTest finds this by its name and argument type and uses it to describe a failing case.
void PrintTo(const SimilarityCase& c, std::ostream* os)
{
    *os << "limit " << c.limit << ", value " << c.value;
}

class PatternDataVerdict : public testing::TestWithParam<SimilarityCase>
{
};
}

TEST(PatternData, NewRecordHasNoLimitAndIsNotSimilar)
{
    ColorStabilityPattern record;
    EXPECT_EQ(record.getLimit(), 0.0);
    EXPECT_EQ(record.getSimilarity(), 0.0);
    // A limit of 0 and a difference of 0 would pass the comparison, as a case below shows, so a
    // record must count as not similar until a difference has been set.
    EXPECT_FALSE(record.isSimilar());
}

TEST_P(PatternDataVerdict, SimilarWhenTheDifferenceDoesNotExceedTheLimit)
{
    DistributionStabilityPattern record;
    record.setLimit(GetParam().limit);
    record.setSimilarity(GetParam().value);
    EXPECT_EQ(record.isSimilar(), GetParam().similar);
    // NaN is unequal to itself, so the comparison would fail even for a value stored correctly.
    if (!std::isnan(GetParam().value)) {
        EXPECT_EQ(record.getSimilarity(), GetParam().value);
    }
}

// Equality counts as similar, and 3.0 against 2.999 shows that there is no tolerance. NaN on
// either side gives not similar.
INSTANTIATE_TEST_SUITE_P(Cases, PatternDataVerdict,
                         testing::Values(SimilarityCase{3.0, 3.0, true}, SimilarityCase{2.999, 3.0, false},
                                         SimilarityCase{0.0, 0.0, true}, SimilarityCase{0.0, 1.0, false},
                                         SimilarityCase{5.0, notANumber, false}, SimilarityCase{notANumber, 0.0, false},
                                         SimilarityCase{notANumber, notANumber, false}));

TEST(PatternDataStorage, GetOutsideTheEntriesIsNull)
{
    PatternDataStorage storage;
    EXPECT_EQ(storage.get(0), nullptr);
    EXPECT_EQ(storage.get(-1), nullptr);
    auto* first = new ColorStabilityPattern;
    auto* second = new DistributionStabilityPattern;
    // From here the storage owns the entry and deletes it, so the test has no delete of its own.
    storage.append(first);
    storage.append(second);
    EXPECT_EQ(storage.size(), 2);
    EXPECT_EQ(storage.get(0), first);
    EXPECT_EQ(storage.get(1), second);
    // With two entries, 2 is the first index past the end. The smallest int has no positive
    // counterpart, which would upset a check that negates the index.
    for (int index : {2, -1, -2, std::numeric_limits<int>::min()}) {
        EXPECT_EQ(storage.get(index), nullptr) << index;
    }
}

TEST(PatternDataStorage, DeletesEachEntryUnderItsOwnClass)
{
    CounterSnapshot counts;
    auto* storage = new PatternDataStorage;
    storage->append(new ColorStabilityPattern);
    storage->append(new DistributionStabilityPattern);
    storage->append(new DistributionStabilityPattern);
    EXPECT_EQ(counts.changes().value("PatternDataStorage"), 1);
    EXPECT_EQ(counts.changes().value("ColorStabilityPattern"), 1);
    EXPECT_EQ(counts.changes().value("DistributionStabilityPattern"), 2);
    // The entries are held by base pointer, so the counts return to their start only if each
    // entry's own destructor runs.
    delete storage;
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

TEST(CheckPattern, LimitsAreWrittenEntryByEntryAndTooManyFail)
{
    SpyColorStability statistic;
    CheckPattern check(&statistic);
    ImgOpenCV image = uniform(10, 20, 30);
    ASSERT_TRUE(check.createPattern(&image, {5, 5, 5}));
    ASSERT_EQ(statistic.learnt->size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(statistic.learnt->get(i)->getLimit(), 5.0);
    }

    // The fourth limit has no entry to go to. The call returns false, yet the entries carry their
    // limits afterwards, so a failure does not mean that no limit is set.
    EXPECT_FALSE(check.createPattern(&image, {5, 5, 5, 5}));
    EXPECT_EQ(check.getStatus(), 1);
    EXPECT_EQ(check.getStatusMessage(), createPrefix + "Wrong limits count");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(statistic.learnt->get(i)->getLimit(), 5.0);
    }

    // Fewer limits than entries leave the rest at 0.
    ASSERT_TRUE(check.createPattern(&image, {7}));
    EXPECT_EQ(statistic.learnt->get(0)->getLimit(), 7.0);
    // This position held 5 before. The 0 shows that learning through the check starts from new
    // entries and inherits no limits.
    EXPECT_EQ(statistic.learnt->get(2)->getLimit(), 0.0);
}

TEST(CheckPattern, SimilarWhenEveryEntryIsWithinItsLimit)
{
    SpyColorStability statistic;
    CheckPattern check(&statistic);
    ImgOpenCV reference = uniform(100, 100, 100);
    // No limits are given, so each entry keeps 0 and a whole step of difference is already too
    // much.
    ASSERT_TRUE(check.createPattern(&reference, {}));

    // isSimilar points this at a bool whose address stays the same over later calls, so an earlier
    // pointer shows the newest verdict. The test does not delete it.
    bool* similar = nullptr;
    ASSERT_TRUE(check.isSimilar(&reference, &similar));
    ASSERT_NE(similar, nullptr);
    EXPECT_TRUE(*similar);
    bool* const address = similar;

    // Channel 1 moved by 1: not similar at limit 0; channel 2 was measured
    // all the same, its verdict unread.
    ImgOpenCV moved = uniform(100, 101, 104);
    // The return value says only that measuring worked; the verdict is in the bool.
    ASSERT_TRUE(check.isSimilar(&moved, &similar));
    EXPECT_EQ(similar, address);
    EXPECT_FALSE(*similar);
    EXPECT_EQ(statistic.learnt->get(1)->getSimilarity(), 1.0);
    EXPECT_EQ(statistic.learnt->get(2)->getSimilarity(), 4.0);

    // A failed check keeps the earlier verdict.
    ImgOpenCV grey(cv::Mat(8, 10, CV_8UC1, cv::Scalar(100)));
    EXPECT_FALSE(check.isSimilar(&grey, &similar));
    EXPECT_EQ(similar, address);
    EXPECT_FALSE(*similar);
    EXPECT_EQ(check.getStatusMessage(), checkPrefix + colourMeasurePrefix + "Wrong number of channels");
}

TEST(CheckPattern, CheckBeforeLearningForwardsTheStatisticsFailure)
{
    ColorStability statistic;
    CheckPattern check(&statistic);
    ImgOpenCV image = uniform(1, 2, 3);
    bool* similar = nullptr;
    EXPECT_FALSE(check.isSimilar(&image, &similar));
    ASSERT_NE(similar, nullptr);
    // The verdict is true before a first successful check, so a caller has to look at the return
    // value before reading it.
    EXPECT_TRUE(*similar);
    EXPECT_EQ(check.getStatus(), 1);
    EXPECT_EQ(check.getStatusMessage(), checkPrefix + colourMeasurePrefix + "Wrong number of channels");
    EXPECT_EQ(statistic.getStatus(), 1) << "the statistic keeps its own status";

    // It works on regardless of its status.
    ASSERT_TRUE(check.createPattern(&image, {}));
    EXPECT_TRUE(check.isSimilar(&image, &similar));
    // A success does not clear the status left by the earlier failure, so the status alone cannot
    // tell whether the last call worked.
    EXPECT_EQ(check.getStatus(), 1);
}

TEST(CheckPattern, EveryStorageIsDeletedWhenReplacedOrWithTheUnit)
{
    SpyColorStability statistic;
    CounterSnapshot counts;
    {
        // The inner block ends the life of the check before the final count. The statistic was
        // created before the snapshot and so does not show up as a change.
        CheckPattern check(&statistic);
        ImgOpenCV image = uniform(1, 2, 3);
        ASSERT_TRUE(check.createPattern(&image, {}));
        ASSERT_TRUE(check.createPattern(&image, {}));
        // Two learnings without the deletion would leave 2 storages and 6 entries.
        EXPECT_EQ(counts.changes().value("PatternDataStorage"), 1);
        EXPECT_EQ(counts.changes().value("ColorStabilityPattern"), 3);

        // A failed learning leaves the unit with the new, empty storage.
        ImgOpenCV grey(cv::Mat(8, 10, CV_8UC1, cv::Scalar(1)));
        // The statistic has kept the channel count 3 and refuses one channel, but by then the
        // check has already dropped its old storage with the three entries.
        EXPECT_FALSE(check.createPattern(&grey, {}));
        EXPECT_EQ(statistic.learnt->size(), 0);
        EXPECT_EQ(counts.changes().value("ColorStabilityPattern"), 0);

        auto* loaded = new PatternDataStorage;
        loaded->append(new ColorStabilityPattern);
        // Loading hands the storage over to the check. Loading the same pointer again must not
        // delete it first, or the check would keep a dangling pointer.
        EXPECT_TRUE(check.loadPattern(loaded));
        EXPECT_TRUE(check.loadPattern(loaded)) << "the same storage again is kept";
        EXPECT_EQ(counts.changes().value("PatternDataStorage"), 1);
    }
    EXPECT_TRUE(counts.unchanged()) << counts.describeChanges();
}

TEST(CheckPattern, WithoutStorageTheColourCheckFailsAndTheDistributionCheckPasses)
{
    ImgOpenCV image = uniform(100, 150, 200);

    ColorStability colour;
    CheckPattern learner(&colour);
    ASSERT_TRUE(learner.createPattern(&image, {}));
    // Shares the statistic, which already knows three channels, but has no storage of its own. The
    // image therefore passes the channel check and the failure is about missing entries.
    CheckPattern colourCheck(&colour);
    bool* similar = nullptr;
    EXPECT_FALSE(colourCheck.isSimilar(&image, &similar));
    EXPECT_EQ(colourCheck.getStatusMessage(), checkPrefix + colourMeasurePrefix + "Wrong number of pattern channels");

    DistributionStability distribution;
    distribution.appendColors({cv::Scalar(100, 150, 200)});
    distribution.setThresholds({cv::Scalar(1, 1, 1)});
    CheckPattern distributionLearner(&distribution);
    ASSERT_TRUE(distributionLearner.createPattern(&image, {}));
    CheckPattern distributionCheck(&distribution);
    EXPECT_TRUE(distributionCheck.loadPattern(nullptr));
    EXPECT_TRUE(distributionCheck.isSimilar(&image, &similar));
    // No entry exceeds a limit when there are no entries, so true here does not mean that
    // something was compared.
    EXPECT_TRUE(*similar);
}

TEST(CheckPattern, FailureOfAStatisticThatIsNoUnitIsStillStatusOne)
{
    HostPattern host;
    CheckPattern check(&host);
    ImgOpenCV image = uniform(1, 2, 3);
    EXPECT_TRUE(check.createPattern(&image, {}));
    bool* similar = nullptr;
    EXPECT_FALSE(check.isSimilar(&image, &similar));
    EXPECT_EQ(check.getStatus(), 1);
    // Without a Unit there is no message to take over, so the text ends after the prefix of the
    // check.
    EXPECT_EQ(check.getStatusMessage(), checkPrefix);
}

TEST(CheckPattern, AddResultIsTheMeanOfItsTwoValues)
{
    ColorStability statistic;
    CheckPattern check(&statistic);
    EXPECT_EQ(check.addResult(2.0, 3.0), 2.5);
    EXPECT_EQ(check.addResult(-1.0, 1.0), 0.0);
}
